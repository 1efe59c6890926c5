/*
 * Reads the first worksheet of an .xlsx package held in memory. readXlsx opens the zip through
 * Package, finds the sheet's part by way of the workbook part and its relationships, and loads
 * shared strings and date styles before the sheet, because cells refer to both by index. Each part
 * is unpacked whole, under a size cap, and then walked with Xml. Helpers report trouble by
 * throwing ReadFailure through fail(), and readXlsx alone turns that into an error text and an
 * empty result. isDateFormat also serves the reader of .xls records.
 */
#include "platform/workbook/xlsx_reader.h"

#include <minizip/unzip.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

#include <cstring>

namespace dravik::workbook {

namespace {

// Thrown inside the reader only; readXlsx turns it into its error text.
struct ReadFailure {
    QString reason;
};

// Being noreturn, it lets callers go on without a return or a break, as the document type case in
// Xml::next() does.
[[noreturn]] void fail(const QString& reason)
{
    throw ReadFailure{ reason };
}

// The package's bytes, handed to minizip as its file: the reader program has read the file before
// it was confined, so unpacking needs no file of its own.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    // Each callback gets back the pointer that the open callback returns, which is opaque, this
    // object itself. The MemoryFile must therefore stay at the same address as long as minizip
    // uses the table. The file name is ignored, and a write reports 0 bytes written.
    zlib_filefunc64_def functions()
    {
        zlib_filefunc64_def f{};
        f.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
        f.zread_file = [](voidpf, voidpf stream, void* buf, uLong size) -> uLong {
            return static_cast<MemoryFile*>(stream)->read(buf, size);
        };
        f.zwrite_file = [](voidpf, voidpf, const void*, uLong) -> uLong { return 0; };
        f.ztell64_file = [](voidpf, voidpf stream) -> ZPOS64_T { return static_cast<MemoryFile*>(stream)->m_pos; };
        f.zseek64_file = [](voidpf, voidpf stream, ZPOS64_T offset, int origin) -> long {
            return static_cast<MemoryFile*>(stream)->seek(offset, origin);
        };
        f.zclose_file = [](voidpf, voidpf) -> int { return 0; };
        f.zerror_file = [](voidpf, voidpf) -> int { return 0; };
        f.opaque = this;
        return f;
    }

private:
    uLong read(void* buf, uLong size)
    {
        // seek() never lets m_pos pass the size, so this can't wrap around. Near the end the read
        // is short: at position 90 of 100 bytes, a request for 64 gets 10.
        const ZPOS64_T left = ZPOS64_T(m_bytes.size()) - m_pos;
        const uLong n = uLong(qMin<ZPOS64_T>(size, left));
        std::memcpy(buf, m_bytes.constData() + m_pos, n);
        m_pos += n;
        return n;
    }

    long seek(ZPOS64_T offset, int origin)
    {
        const ZPOS64_T size = ZPOS64_T(m_bytes.size());
        ZPOS64_T base = 0;
        if (origin == ZLIB_FILEFUNC_SEEK_CUR)
            base = m_pos;
        else if (origin == ZLIB_FILEFUNC_SEEK_END)
            base = size;
        else if (origin != ZLIB_FILEFUNC_SEEK_SET)
            return -1;
        // minizip passes a seek back from the end as a wrapped-around unsigned offset.
        const ZPOS64_T to = base + offset;
        // The sum wraps back into range: with 1000 bytes, an offset of 2^64 - 22 from the end
        // gives 978. The end itself is a legal position, and a refused seek leaves m_pos as it
        // was.
        if (to > size)
            return -1;
        m_pos = to;
        return 0;
    }

    const QByteArray& m_bytes;
    ZPOS64_T m_pos = 0;
};

// The parts of the package. Unpacked with the system's minizip, the same library the workbook
// writer packs with: a second copy of its functions in the process would take the writer's calls.
class Package {
public:
    Package(const QByteArray& bytes, const ReadLimits& limits)
        : m_file(bytes)
        , m_limits(limits)
    {
        zlib_filefunc64_def functions = m_file.functions();
        // The name is unused, since the open callback returns the memory file whatever it is
        // given.
        m_zip = unzOpen2_64("", &functions);
        if (!m_zip)
            fail(QStringLiteral("the file is not a workbook package"));
    }
    ~Package() { unzClose(m_zip); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Part names compare without regard to case (2).
    bool has(const QString& name) { return unzLocateFile(m_zip, name.toUtf8().constData(), 2) == UNZ_OK; }

    // has() is more than a test here: it makes the found entry minizip's current file, which is
    // the one unzOpenCurrentFile opens. Another lookup in between would unpack a different part.
    QByteArray part(const QString& name)
    {
        if (!has(name))
            fail(QStringLiteral("the workbook has no part %1").arg(name));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            fail(QStringLiteral("the part %1 can't be unpacked").arg(name));
        // The size the package claims is not trusted: at most one chunk over the cap is read.
        QByteArray data;
        char chunk[64 * 1024];
        int got = 0;
        // 0 means the end of the part and a negative value an error; both leave the loop, and the
        // error is reported once the part has been closed.
        while ((got = unzReadCurrentFile(m_zip, chunk, sizeof chunk)) > 0) {
            data.append(chunk, got);
            if (data.size() > m_limits.maxPartBytes) {
                unzCloseCurrentFile(m_zip);
                fail(QStringLiteral("the part %1 is larger than %2 bytes").arg(name).arg(m_limits.maxPartBytes));
            }
        }
        // Closing checks the part's CRC.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK || got < 0)
            fail(QStringLiteral("the part %1 is damaged").arg(name));
        return data;
    }

private:
    // The bytes given to the constructor are only referred to, so they must outlive the package.
    // The destructor closes m_zip before this member goes away, so the callbacks have their object
    // until the end.
    MemoryFile m_file;
    unzFile m_zip = nullptr;
    const ReadLimits& m_limits;
};

// A stream reader that refuses document type declarations and nesting deeper than the cap.
class Xml {
public:
    Xml(const QByteArray& data, const QString& part, int maxDepth)
        : m_reader(data)
        , m_part(part)
        , m_maxDepth(maxDepth)
    {
    }

    // The next start or end element, or false at the end of the document.
    bool next()
    {
        // atEnd() is also true after a parse error, which is why hasError() is asked once the loop
        // is over.
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            // Entities can only be declared in a document type, so refusing it also rules out text
            // that grows through nested entities.
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("the part %1 declares a document type").arg(m_part));
            case QXmlStreamReader::StartElement:
                if (++m_depth > m_maxDepth)
                    fail(QStringLiteral("the part %1 is nested too deeply").arg(m_part));
                return true;
            case QXmlStreamReader::EndElement:
                --m_depth;
                return true;
            default:
                break;
            }
        }
        if (m_reader.hasError())
            fail(QStringLiteral("the part %1 is not well-formed: %2").arg(m_part, m_reader.errorString()));
        return false;
    }

    // Compares the local name, so an element matches with or without a namespace prefix.
    bool isStart(QLatin1StringView name) const { return m_reader.isStartElement() && m_reader.name() == name; }
    bool isEnd(QLatin1StringView name) const { return m_reader.isEndElement() && m_reader.name() == name; }

    // An attribute by its local name, whatever its prefix.
    QString attribute(QLatin1StringView name) const
    {
        for (const QXmlStreamAttribute& a : m_reader.attributes())
            if (a.name() == name)
                return a.value().toString();
        // A missing attribute and an empty one look the same to callers, which test with
        // isEmpty().
        return QString();
    }

    // The text of the current element up to its end (nested elements' text included).
    QString text()
    {
        // Must be called right after the start element was returned, when m_depth already counts
        // it. For an element at depth 5, its own end tag brings the depth to 4 and ends the loop.
        // That end tag is used up: next() will not report it any more.
        const int depth = m_depth;
        QString out;
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::Characters)
                out += m_reader.text();
            else if (token == QXmlStreamReader::StartElement && ++m_depth > m_maxDepth)
                fail(QStringLiteral("the part %1 is nested too deeply").arg(m_part));
            else if (token == QXmlStreamReader::EndElement && --m_depth < depth)
                return out;
        }
        if (m_reader.hasError())
            fail(QStringLiteral("the part %1 is not well-formed: %2").arg(m_part, m_reader.errorString()));
        return out;
    }

private:
    QXmlStreamReader m_reader;
    QString m_part;
    int m_maxDepth;
    // The number of elements open now. next() and text() both keep it up to date, so they can be
    // mixed freely.
    int m_depth = 0;
};

struct WorkbookInfo {
    QString firstSheetTarget; // path inside the package
    DateSystem dates = DateSystem::From1900;
};

bool xmlTrue(const QString& value)
{
    return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Takes two steps, because the workbook part lists sheets only by a relationship id and the
// relationships part maps that id to a path. The first listed sheet with an id counts.
WorkbookInfo readWorkbookPart(Package& package, const ReadLimits& limits)
{
    WorkbookInfo info;
    QString firstSheetId;
    {
        const QString name = QStringLiteral("xl/workbook.xml");
        Xml xml(package.part(name), name, limits.maxXmlDepth);
        while (xml.next()) {
            if (xml.isStart(QLatin1StringView("workbookPr")) && xmlTrue(xml.attribute(QLatin1StringView("date1904"))))
                info.dates = DateSystem::From1904;
            else if (xml.isStart(QLatin1StringView("sheet")) && firstSheetId.isEmpty())
                firstSheetId = xml.attribute(QLatin1StringView("id"));
        }
    }
    if (firstSheetId.isEmpty())
        fail(QStringLiteral("the workbook has no worksheet"));

    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    Xml xml(package.part(rels), rels, limits.maxXmlDepth);
    while (xml.next()) {
        if (xml.isStart(QLatin1StringView("Relationship")) && xml.attribute(QLatin1StringView("Id")) == firstSheetId) {
            QString target = xml.attribute(QLatin1StringView("Target"));
            // A target is relative to the xl folder unless it starts with a slash:
            // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
            // "/xl/worksheets/sheet1.xml" just loses the slash, as names in the zip have none in
            // front.
            info.firstSheetTarget = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    if (info.firstSheetTarget.isEmpty())
        fail(QStringLiteral("the workbook's first worksheet can't be found"));
    return info;
}

QList<QString> readSharedStrings(Package& package, const ReadLimits& limits)
{
    QList<QString> strings;
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    // A workbook without shared strings may lack the part. If a cell does refer to one,
    // readSheetPart fails on the index.
    if (!package.has(name))
        return strings;
    Xml xml(package.part(name), name, limits.maxXmlDepth);
    QString current;
    bool inItem = false;
    while (xml.next()) {
        if (xml.isStart(QLatin1StringView("si"))) {
            inItem = true;
            current.clear();
        } else if (xml.isEnd(QLatin1StringView("si"))) {
            inItem = false;
            // Empty items are added too, since cells name strings by position and a skipped one
            // would shift all that follow.
            strings.append(current);
        } else if (inItem && xml.isStart(QLatin1StringView("t"))) {
            // Formatted text is split into runs, each with its own t element: "Tot" and "al" join
            // to "Total".
            current += xml.text();
        } else if (inItem && xml.isStart(QLatin1StringView("rPh"))) {
            // Reading the text and dropping it carries the reader past the t elements inside,
            // which the branch above would otherwise add to the string.
            xml.text(); // a reading aid, not part of the value
        }
    }
    return strings;
}

// For each cell style (index of cellXfs), whether it shows a date.
QList<bool> readDateStyles(Package& package, const ReadLimits& limits)
{
    QList<bool> styles;
    const QString name = QStringLiteral("xl/styles.xml");
    if (!package.has(name))
        return styles;
    Xml xml(package.part(name), name, limits.maxXmlDepth);
    QHash<int, QString> formats;
    bool inCellXfs = false;
    while (xml.next()) {
        // Custom formats stand before cellXfs in the styles part, so the codes are known when the
        // xf elements below look them up.
        if (xml.isStart(QLatin1StringView("numFmt"))) {
            formats.insert(
                xml.attribute(QLatin1StringView("numFmtId")).toInt(), xml.attribute(QLatin1StringView("formatCode")));
        } else if (xml.isStart(QLatin1StringView("cellXfs"))) {
            inCellXfs = true;
        } else if (xml.isEnd(QLatin1StringView("cellXfs"))) {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStart(QLatin1StringView("xf"))) {
            // Only xf elements inside cellXfs count: other lists have them too, and adding those
            // would shift the index that cells use. A missing id reads as 0, which is no date.
            const int id = xml.attribute(QLatin1StringView("numFmtId")).toInt();
            styles.append(isDateFormat(id, formats.value(id)));
        }
    }
    return styles;
}

// The last row and column a worksheet can have; a file naming one beyond them is damaged.
constexpr qint64 kSheetRows = 1048576;
// Column XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr qint64 kSheetColumns = 16384;

// "AB12" -> row 12, column 28; false when the reference is not one. Values stop growing once past
// the sheet's limits, so a long reference cannot overflow.
bool parseReference(const QString& ref, qint64& row, qint64& column)
{
    qsizetype i = 0;
    column = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Base 26 with A as 1: "AB" gives 1, then 1 * 26 + 2 = 28. The cap is one past the last
        // column, so a column that is too large is still recognised as such by checkWithinSheet().
        column = qMin(column * 26 + (ref[i].toUpper().unicode() - u'A' + 1), kSheetColumns + 1);
        ++i;
    }
    row = 0;
    // Letters alone are no reference; digits alone leave column at 0 and fail in the last line, as
    // does a row of 0. The outputs may have been changed even when the result is false.
    if (i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() >= 128)
            return false;
        row = qMin(row * 10 + (ref[i].unicode() - u'0'), kSheetRows + 1);
    }
    return column > 0 && row > 0;
}

// Refuses the whole file, unlike the reading limits, beyond which readSheetPart just skips cells.
void checkWithinSheet(qint64 row, qint64 column)
{
    if (row < 1 || row > kSheetRows || column > kSheetColumns)
        fail(QStringLiteral("a cell lies beyond the sheet's last row (%1) or column (%2)")
                 .arg(kSheetRows)
                 .arg(Sheet::columnName(int(kSheetColumns))));
}

// A value that doesn't parse as a number is kept as text. A date style whose serial gives no valid
// date falls back to the plain number.
Cell numberCell(const QString& value, bool isDate, DateSystem dates)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return Cell::ofText(value);
    if (isDate) {
        const QDateTime when = serialToDateTime(number, dates);
        if (when.isValid()) {
            Cell c = Cell::ofDate(when);
            // Keeps the serial itself beside the date made from it.
            c.number = number;
            return c;
        }
    }
    return Cell::ofNumber(number);
}

// Works as a small state machine: the start of a c element fixes the position and clears what the
// last cell left, v and is elements fill in the content, and the end of c builds the Cell. A
// formula's f element has no branch, so its text is passed over and the cached value in v is used.
void readSheetPart(Package& package, const WorkbookInfo& info, const QList<QString>& strings,
    const QList<bool>& dateStyles, const ReadLimits& limits, Sheet& sheet)
{
    Xml xml(package.part(info.firstSheetTarget), info.firstSheetTarget, limits.maxXmlDepth);
    qint64 row = 0;
    qint64 column = 0;
    QString type;
    int style = 0;
    QString value;
    QString inlineText;
    bool hasInline = false;
    while (xml.next()) {
        if (xml.isStart(QLatin1StringView("row"))) {
            const QString r = xml.attribute(QLatin1StringView("r"));
            // Row numbers are optional; a row without one follows the row before it, so after 7
            // comes 8.
            if (r.isEmpty()) {
                ++row;
            } else {
                qint64 ignored = 0;
                // The added letter turns a bare row number into a reference, "12" into "A12", so
                // the same parser with its cap can be used.
                if (!parseReference(QStringLiteral("A") + r, row, ignored))
                    fail(QStringLiteral("a row of the worksheet has no number"));
            }
            checkWithinSheet(row, 1);
            // The first cell without a reference then moves on to column 1.
            column = 0;
        } else if (xml.isStart(QLatin1StringView("c"))) {
            const QString ref = xml.attribute(QLatin1StringView("r"));
            // Parsed into copies, because a failed parse may already have overwritten its outputs,
            // and the running position is still needed for ++column.
            qint64 refRow = row;
            qint64 refColumn = column;
            if (ref.isEmpty() || !parseReference(ref, refRow, refColumn)) {
                ++column;
            } else {
                // The cell's own reference sets the running position: after C5, a cell without a
                // reference lands in D5.
                row = refRow;
                column = refColumn;
            }
            checkWithinSheet(row, column);
            type = xml.attribute(QLatin1StringView("t"));
            style = xml.attribute(QLatin1StringView("s")).toInt();
            value.clear();
            inlineText.clear();
            hasInline = false;
        } else if (xml.isStart(QLatin1StringView("v"))) {
            value = xml.text();
        } else if (xml.isStart(QLatin1StringView("is"))) {
            inlineText = xml.text();
            hasInline = true;
        } else if (xml.isEnd(QLatin1StringView("c"))) {
            // Cells past the reading limits are left out silently. This stands before the type is
            // looked at, so a bad string index out there doesn't fail the read.
            if (row < 1 || row > limits.maxRows || column < 1 || column > limits.maxColumns)
                continue;
            Cell cell;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index outside the list means the parts don't fit together, so the whole read
                // fails rather than showing a wrong text.
                if (!ok || index < 0 || index >= strings.size())
                    fail(QStringLiteral("the cell %1 names a shared string that isn't there")
                             .arg(Sheet::cellName(int(row), int(column))));
                cell = Cell::ofText(strings.at(index));
            } else if (type == QLatin1String("inlineStr")) {
                cell = hasInline ? Cell::ofText(inlineText) : Cell();
            } else if (type == QLatin1String("str")) {
                cell = Cell::ofText(value);
            } else if (type == QLatin1String("b")) {
                cell = Cell::ofBoolean(value == QLatin1String("1"));
            } else if (type == QLatin1String("e")) {
                cell = Cell::ofError(value);
            } else if (type == QLatin1String("d")) {
                const QDateTime when = QDateTime::fromString(value, Qt::ISODate);
                // Rebuilding from date and time drops any UTC offset and keeps the clock reading:
                // "2024-03-05T10:00:00Z" stays 10:00 and isn't converted to local time.
                cell = when.isValid() ? Cell::ofDate(QDateTime(when.date(), when.time())) : Cell::ofText(value);
            } else if (!value.isEmpty()) {
                // Reached for numbers, with or without an explicit type. A style index outside the
                // list counts as no date; an element without a value never gets here and leaves
                // the Cell empty.
                const bool isDate = style >= 0 && style < dateStyles.size() && dateStyles.at(style);
                cell = numberCell(value, isDate, info.dates);
            }
            sheet.setCell(int(row), int(column), cell);
        }
    }
}

} // namespace

// Tells from the format whether a number is shown as a date or time. Built-in ids are decided by
// number alone, and formatCode matters only from 164 up, where custom formats begin. An empty code
// there gives false.
bool isDateFormat(int numFmtId, const QString& formatCode)
{
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) || (numFmtId >= 45 && numFmtId <= 47)
        || (numFmtId >= 50 && numFmtId <= 58))
        return true;
    if (numFmtId < 164)
        return false;
    // Looks for a date or time letter that is really part of the pattern. Quoted text and brackets
    // are skipped, so 0 "days" and [Red]0.00 are numbers in spite of their d, while dd.mm.yyyy is
    // a date at its first letter.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (bracket) {
            bracket = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // In \d0 the d is a literal, so the format stays a number. At the end of the code, the
            // extra step just ends the loop.
            ++i; // the next character is shown as it is
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

std::optional<Sheet> readXlsx(const QByteArray& contents, QString* error, const ReadLimits& limits)
{
    // Only ReadFailure is caught; other exceptions, such as std::bad_alloc, go on to the caller.
    try {
        // Checked inside the try block so that this refusal reaches the caller the same way as the
        // others, and before the package is opened.
        if (contents.size() > limits.maxFileBytes)
            fail(QStringLiteral("the file is larger than %1 bytes").arg(limits.maxFileBytes));
        Package package(contents, limits);
        const WorkbookInfo info = readWorkbookPart(package, limits);
        const QList<QString> strings = readSharedStrings(package, limits);
        const QList<bool> dateStyles = readDateStyles(package, limits);
        Sheet sheet;
        readSheetPart(package, info, strings, dateStyles, limits, sheet);
        return sheet;
    } catch (const ReadFailure& failure) {
        if (error)
            *error = failure.reason;
        return std::nullopt;
    }
}

} // namespace dravik::workbook
