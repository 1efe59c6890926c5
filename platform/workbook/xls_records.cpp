/*
 * Digs formula results and boolean or error constants out of the raw bytes of an .xls file.
 * CompoundFile puts the "Workbook" stream together from its scattered sectors, and Records then
 * cuts that stream into typed records. The stream is walked twice: readGlobals collects the first
 * sheet's offset, the date system and the date styles, and only with these can the second walk
 * find the sheet's cells and tell dates from numbers. When one of the preparing steps fails, the
 * function returns quietly and the sheet keeps what it already held.
 */
#include "platform/workbook/xls_records.h"

#include "platform/workbook/xlsx_reader.h"

#include <QHash>
#include <QList>

#include <cstring>
#include <optional>

namespace dravik::workbook {

namespace {

// Marks the last sector of a chain. Other special ids, such as the one for a free sector, are so
// large that the range checks reject them.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
// The header has room for this many allocation table sector ids: 0x4C + 4 * 109 = 512, exactly the
// smallest file size open() accepts.
constexpr int kHeaderDifat = 109;

// Little-endian: the bytes 34 12 give 0x1234. The casts to quint8 keep bytes from 0x80 up from
// being sign-extended. There is no range check of its own, so the caller must know that at + 1
// lies inside d.
quint16 u16(const QByteArray& d, qsizetype at)
{
    return quint16(quint8(d[at]) | (quint8(d[at + 1]) << 8));
}

quint32 u32(const QByteArray& d, qsizetype at)
{
    return quint32(u16(d, at)) | (quint32(u16(d, at + 2)) << 16);
}

// The compound file's streams, read through its allocation table; every chain is bounded by the
// number of sectors the file can hold, so a looping or endless chain ends the read.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file)
        : m_file(file)
    {
    }

    // Has to succeed before stream() is called. The size check covers the fixed header offsets
    // read here and in readFat(), and readFat() must come before the first chain(), which follows
    // m_fat.
    bool open()
    {
        if (m_file.size() < 512 || !m_file.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
            return false;
        const quint16 shift = u16(m_file, 0x1E);
        // Sectors are 512 or 4096 bytes. The 6 stands for mini sectors of 2^6 = 64 bytes, the size
        // miniStream() has built in.
        if ((shift != 9 && shift != 12) || u16(m_file, 0x20) != 6)
            return false;
        m_sectorSize = qsizetype(1) << shift;
        // The header takes the place of one sector, and the + 1 makes room for a last sector that
        // is cut short: 2000 bytes with 512-byte sectors give 1488 / 512 + 1 = 3. For an exact
        // multiple this is one too many, so the reads still compare their offsets with the file
        // size.
        m_sectors = (m_file.size() - m_sectorSize) / m_sectorSize + 1;
        if (!readFat())
            return false;
        const std::optional<QByteArray> directory = chain(u32(m_file, 0x30), -1);
        if (!directory)
            return false;
        m_directory = *directory;
        // One whole entry is needed at least: the first is the root entry, from which miniStream()
        // takes its container.
        if (m_directory.size() < 128)
            return false;
        m_cutoff = u32(m_file, 0x38);
        return true;
    }

    // A stream of the root storage by name (case-blind), bounded by the file's size.
    std::optional<QByteArray> stream(const QString& name)
    {
        // Directory entries are 128 bytes each and are tried in stored order; the first stream
        // entry (type 2) with the name wins.
        for (qsizetype at = 0; at + 128 <= m_directory.size(); at += 128) {
            const quint16 nameBytes = u16(m_directory, at + 0x40);
            if (m_directory[at + 0x42] != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            QString entry;
            // The byte count includes the closing null character: "Workbook" is stored with 18
            // bytes, and the loop stops after 8 characters.
            for (int i = 0; i + 2 < nameBytes; i += 2)
                entry += QChar(u16(m_directory, at + i));
            if (entry.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 size = u32(m_directory, at + 0x78);
            if (size > quint64(m_file.size()))
                return std::nullopt;
            // Streams below the cutoff are kept in mini sectors. With a cutoff of 4096, a stream
            // of 5000 bytes is read by chain() and one of 3000 by miniStream(); the wrong choice
            // would follow the start sector through the wrong table.
            if (size >= m_cutoff)
                return chain(u32(m_directory, at + 0x74), size);
            return miniStream(u32(m_directory, at + 0x74), size);
        }
        return std::nullopt;
    }

private:
    // Collects the ids of the sectors that hold the allocation table, first from the header and
    // then from the linked list of further id sectors, and joins their contents into m_fat. Unused
    // slots hold ids beyond the last sector and drop out in the range test.
    bool readFat()
    {
        QList<quint32> fatSectors;
        for (int i = 0; i < kHeaderDifat; ++i) {
            const quint32 id = u32(m_file, 0x4C + 4 * i);
            if (id < m_sectors)
                fatSectors.append(id);
        }
        quint32 difat = u32(m_file, 0x44);
        // An end marker is not below m_sectors, so it ends the loop; the step count ends a list
        // that runs in a circle.
        for (qsizetype steps = 0; difat < m_sectors; ++steps) {
            if (steps > m_sectors)
                return false;
            const qsizetype base = (qsizetype(difat) + 1) * m_sectorSize;
            if (base + m_sectorSize > m_file.size())
                return false;
            // The last slot of such a sector is the link to the next one: with 512 bytes there are
            // 127 ids, and the link is at offset 508.
            const qsizetype ids = m_sectorSize / 4 - 1;
            for (qsizetype i = 0; i < ids; ++i) {
                const quint32 id = u32(m_file, base + 4 * i);
                if (id < m_sectors)
                    fatSectors.append(id);
            }
            difat = u32(m_file, base + 4 * ids);
        }
        // More table sectors than the file has sectors means repeated ids; stopping here keeps
        // m_fat from growing far beyond the file.
        if (fatSectors.isEmpty() || fatSectors.size() > m_sectors)
            return false;
        // The order of the ids matters, since m_fat[n] must be the successor of sector n. With 128
        // entries to a 512-byte sector, the successor of sector 130 is entry 2 of the second table
        // sector.
        for (const quint32 id : fatSectors) {
            const qsizetype base = (qsizetype(id) + 1) * m_sectorSize;
            if (base + m_sectorSize > m_file.size())
                return false;
            for (qsizetype i = 0; i < m_sectorSize; i += 4)
                m_fat.append(u32(m_file, base + i));
        }
        return true;
    }

    // The sectors from start on; size -1 takes the whole chain.
    std::optional<QByteArray> chain(quint32 start, qint64 size)
    {
        QByteArray out;
        quint32 sector = start;
        for (qsizetype steps = 0; sector != kEndOfChain; ++steps) {
            if (steps > m_sectors || sector >= m_fat.size() || sector >= m_sectors)
                return std::nullopt;
            // Sector 0 starts after the header, hence the + 1.
            const qsizetype base = (qsizetype(sector) + 1) * m_sectorSize;
            if (base >= m_file.size())
                return std::nullopt;
            // The last sector of the file may be short; mid() then returns the bytes that are
            // there.
            out.append(m_file.mid(base, m_sectorSize));
            // The last sector is usually only partly used: a size of 5000 is reached after ten
            // 512-byte sectors (5120 bytes) and cut back to 5000.
            if (size >= 0 && out.size() >= size)
                return out.left(size);
            sector = m_fat[sector];
        }
        // The chain ended before the promised size, so the stream is refused rather than returned
        // short.
        if (size >= 0)
            return std::nullopt;
        return out;
    }

    // Reads a small stream out of 64-byte pieces. The pieces lie inside the root entry's own
    // stream, and a second table, found through the header, links them the way m_fat links whole
    // sectors. Mini sector 5 starts at byte 320 of that container, with no header to skip. A chain
    // that loops, leaves the table or leaves the container gives nullopt.
    std::optional<QByteArray> miniStream(quint32 start, qint64 size)
    {
        const std::optional<QByteArray> container = chain(u32(m_directory, 0x74), -1);
        const std::optional<QByteArray> miniFat = chain(u32(m_file, 0x3C), -1);
        if (!container || !miniFat)
            return std::nullopt;
        constexpr qsizetype kMini = 64;
        const qsizetype entries = miniFat->size() / 4;
        QByteArray out;
        quint32 sector = start;
        for (qsizetype steps = 0; out.size() < size; ++steps) {
            if (steps > entries || sector >= entries || (qsizetype(sector) + 1) * kMini > container->size())
                return std::nullopt;
            out.append(container->mid(qsizetype(sector) * kMini, kMini));
            sector = u32(*miniFat, qsizetype(sector) * 4);
        }
        return out.left(size);
    }

    // Only a reference: the file's bytes must outlive this object.
    const QByteArray& m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_sectors = 0;
    quint32 m_cutoff = 4096;
    QList<quint32> m_fat;
    QByteArray m_directory;
};

struct Record {
    quint16 type = 0;
    QByteArray data;
};

// The records of the workbook stream one after another; a record running past the stream ends it.
class Records {
public:
    explicit Records(const QByteArray& stream, qsizetype at = 0)
        : m_stream(stream)
        , m_pos(at)
    {
    }

    // A record is a 4-byte head (type, then length) and its data, so a length of 20 moves the
    // position on by 24. A start offset beyond the stream simply gives no record.
    std::optional<Record> next()
    {
        if (m_pos < 0 || m_pos + 4 > m_stream.size())
            return std::nullopt;
        const quint16 length = u16(m_stream, m_pos + 2);
        if (m_pos + 4 + length > m_stream.size())
            return std::nullopt;
        Record r{ u16(m_stream, m_pos), m_stream.mid(m_pos + 4, length) };
        m_pos += 4 + length;
        return r;
    }

private:
    const QByteArray& m_stream;
    qsizetype m_pos;
};

enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kDateMode = 0x0022,
    kBoundSheet = 0x0085,
    kXf = 0x00E0,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kArray = 0x0221,
    kFormat = 0x041E,
    kSharedFormula = 0x04BC,
    kTable = 0x0236,
    kBof = 0x0809,
};

// An unicode string of BIFF8 (16-bit count) from at; nullopt when it runs past the record.
std::optional<QString> unicodeString(const QByteArray& d, qsizetype at)
{
    if (at + 3 > d.size())
        return std::nullopt;
    // Counts characters, not bytes: 5 wide characters take 10 bytes, 5 narrow ones take 5.
    const qsizetype count = u16(d, at);
    const quint8 flags = quint8(d[at + 2]);
    qsizetype pos = at + 3;
    if (flags & 0x08)
        pos += 2; // rich text runs: their count, the runs follow the characters
    if (flags & 0x04)
        pos += 4; // phonetic data: its size, the data follows
    const bool wide = flags & 0x01;
    if (pos + count * (wide ? 2 : 1) > d.size())
        return std::nullopt;
    QString text;
    text.reserve(count);
    // Narrow characters are UTF-16 units stored without their zero high byte, so each byte widens
    // directly to a QChar.
    for (qsizetype i = 0; i < count; ++i)
        text += wide ? QChar(u16(d, pos + 2 * i)) : QChar(quint8(d[pos + i]));
    return text;
}

// Turns the stored code into the text a cell shows. An unknown code becomes "#N/A", so the cell is
// still seen as an error.
QString errorCode(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

struct Globals {
    // Offset of the sheet's first record within the workbook stream; -1 until a sheet is found.
    qint64 firstSheet = -1;
    DateSystem dates = DateSystem::From1900;
    QList<bool> dateStyles; // by cell style (XF) index
};

// Walks the stream's leading block up to its EOF record. It gives nullopt when the block doesn't
// open with a BIFF8 start record (0x0600), when a FILEPASS record shows encryption, or when no
// sheet is listed.
std::optional<Globals> readGlobals(const QByteArray& stream)
{
    Records records(stream);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != kBof || bof->data.size() < 4 || u16(bof->data, 0) != 0x0600)
        return std::nullopt;
    Globals g;
    QHash<int, QString> formats;
    QList<int> xfFormats;
    while (const std::optional<Record> r = records.next()) {
        if (r->type == kEof)
            break;
        if (r->type == kFilePass)
            return std::nullopt;
        if (r->type == kDateMode && r->data.size() >= 2 && u16(r->data, 0) == 1)
            g.dates = DateSystem::From1904;
        else if (r->type == kBoundSheet && r->data.size() >= 6 && g.firstSheet < 0)
            g.firstSheet = u32(r->data, 0);
        else if (r->type == kXf && r->data.size() >= 4)
            xfFormats.append(u16(r->data, 2));
        else if (r->type == kFormat && r->data.size() >= 2)
            formats.insert(u16(r->data, 0), unicodeString(r->data, 2).value_or(QString()));
    }
    // Done after the walk because a style names its format by id, and the format codes must all be
    // known by then. Appending in style order lets a cell's style number serve as the index.
    for (const int id : xfFormats)
        g.dateStyles.append(isDateFormat(id, formats.value(id)));
    if (g.firstSheet < 0)
        return std::nullopt;
    return g;
}

} // namespace

void readXlsFormulaCells(const QByteArray& file, const ReadLimits& limits, Sheet& sheet)
{
    CompoundFile compound(file);
    if (!compound.open())
        return;
    const std::optional<QByteArray> stream = compound.stream(QStringLiteral("Workbook"));
    if (!stream)
        return;
    const std::optional<Globals> globals = readGlobals(*stream);
    if (!globals)
        return;

    const auto within = [&limits](int row, int column) {
        return row >= 1 && row <= limits.maxRows && column >= 1 && column <= limits.maxColumns;
    };
    Records records(*stream, globals->firstSheet);
    const std::optional<Record> bof = records.next();
    if (!bof || bof->type != kBof)
        return;
    // A formula with a text result: its text is in the STRING record that follows.
    struct Position {
        int row = 0;
        int column = 0;
    };
    Position awaiting;
    bool awaitingText = false;
    while (const std::optional<Record> r = records.next()) {
        // A start record inside the sheet opens an embedded block, such as a chart, whose records
        // are not this sheet's cells.
        if (r->type == kEof || r->type == kBof)
            break;
        if (awaitingText) {
            if (r->type == kString) {
                const std::optional<QString> text = unicodeString(r->data, 0);
                // A long text goes on in a CONTINUE record; rather unreadable than cut short.
                sheet.setCell(awaiting.row, awaiting.column, text ? Cell::ofText(*text) : Cell::unreadable());
                awaitingText = false;
                continue;
            }
            // Shared formula, array and table records may stand between a formula and its text, so
            // the wait goes on through them. After another record the text won't come; that record
            // is still handled below, as it may itself be a formula.
            if (r->type != kSharedFormula && r->type != kArray && r->type != kTable) {
                sheet.setCell(awaiting.row, awaiting.column, Cell::unreadable());
                awaitingText = false;
            }
        }
        if (r->type == kFormula && r->data.size() >= 20) {
            const int row = u16(r->data, 0) + 1;
            const int column = u16(r->data, 2) + 1;
            const int style = u16(r->data, 4);
            if (!within(row, column))
                continue;
            const QByteArray value = r->data.mid(6, 8);
            // The result takes 8 bytes. If the top two are 0xFFFF it is not a number, and the
            // first byte tells the kind. A double with these top bits would be a NaN, so ordinary
            // numbers can't be mistaken for the mark.
            if (u16(value, 6) != 0xFFFF) {
                double number = 0;
                std::memcpy(&number, value.constData(), sizeof number);
                Cell cell = Cell::ofNumber(number);
                // A style number outside the list, or a serial that gives no valid date, leaves
                // the plain number.
                if (style < globals->dateStyles.size() && globals->dateStyles.at(style)) {
                    const QDateTime when = serialToDateTime(number, globals->dates);
                    if (when.isValid())
                        cell = Cell::ofDate(when);
                }
                sheet.setCell(row, column, cell);
                continue;
            }
            switch (quint8(value[0])) {
            case 0:
                awaiting = Position{ row, column };
                awaitingText = true;
                break;
            case 1:
                sheet.setCell(row, column, Cell::ofBoolean(value[2] != 0));
                break;
            case 2:
                sheet.setCell(row, column, Cell::ofError(errorCode(quint8(value[2]))));
                break;
            case 3:
                sheet.setCell(row, column, Cell::ofText(QString()));
                break;
            default:
                sheet.setCell(row, column, Cell::unreadable());
                break;
            }
        } else if (r->type == kBoolErr && r->data.size() >= 8) {
            const int row = u16(r->data, 0) + 1;
            const int column = u16(r->data, 2) + 1;
            if (!within(row, column))
                continue;
            const quint8 value = quint8(r->data[6]);
            // Byte 7 tells how to take byte 6: as an error code when it is not zero, as a boolean
            // otherwise.
            sheet.setCell(row, column, r->data[7] ? Cell::ofError(errorCode(value)) : Cell::ofBoolean(value != 0));
        }
    }
    // The sheet ended while a formula was still waiting for its text.
    if (awaitingText)
        sheet.setCell(awaiting.row, awaiting.column, Cell::unreadable());
}

} // namespace dravik::workbook
