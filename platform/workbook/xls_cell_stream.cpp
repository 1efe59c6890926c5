/*
 * Writes and reads the text form in which cells pass from the reader program to its caller. The
 * writing side sends the header, a record for each cell and then the end or a failure; parse walks
 * the same bytes with a Cursor and builds the sheet. Each value is preceded by its length in
 * bytes, so texts may hold spaces and new lines without escaping. The helpers signal bad input by
 * nullopt or -1, and parse then gives up the whole sheet rather than return part of it.
 */
#include "platform/workbook/xls_cell_stream.h"

#include <QSet>

#include <cmath>

namespace dravik::workbook {

namespace {

constexpr char kHeader[] = "XLSCELLS 1\n";
constexpr char kDateFormat[] = "yyyy-MM-ddTHH:mm:ss";

// These letters must match the cases in valueOf. Empty shares U with Unreadable, so an empty cell
// written to the stream would come back as unreadable.
char kindCode(Cell::Kind kind)
{
    switch (kind) {
    case Cell::Kind::Number:
        return 'N';
    case Cell::Kind::Text:
        return 'S';
    case Cell::Kind::Date:
        return 'D';
    case Cell::Kind::Boolean:
        return 'B';
    case Cell::Kind::Error:
        return 'E';
    case Cell::Kind::Unreadable:
    case Cell::Kind::Empty:
        break;
    }
    return 'U';
}

// Reads the stream front to back; every step checks before it moves.
class Cursor {
public:
    // Only a reference is kept, so the array must outlive the cursor.
    explicit Cursor(const QByteArray& data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_pos == m_data.size(); }

    // The text up to the next new line (taken too), at most maxBytes long.
    std::optional<QByteArray> line(qsizetype maxBytes = 64)
    {
        // The longest cell line that count can accept has 42 bytes, well under the default cap. On
        // failure the position stays where it was.
        const qsizetype end = m_data.indexOf('\n', m_pos);
        if (end < 0 || end - m_pos > maxBytes)
            return std::nullopt;
        QByteArray text = m_data.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return text;
    }

    // length bytes followed by a new line.
    std::optional<QByteArray> bytes(qint64 length)
    {
        // The 1 leaves room for the closing new line: at position 4 of 10 bytes, length may be at
        // most 5. Subtracting from the size, instead of adding to the position, keeps a huge
        // length from overflowing. A -1 from count is refused here too.
        if (length < 0 || length > m_data.size() - m_pos - 1 || m_data.at(m_pos + length) != '\n')
            return std::nullopt;
        QByteArray value = m_data.mid(m_pos, length);
        m_pos += length + 1;
        return value;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

// A decimal number without sign, leading zeros or anything else; -1 when it is none or too large.
qint64 count(const QByteArray& text)
{
    // Twelve digits can't overflow the sum below. "0" passes but "07" doesn't, so each number has
    // one spelling.
    if (text.isEmpty() || text.size() > 12 || (text.size() > 1 && text.startsWith('0')))
        return -1;
    qint64 n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<Cell> valueOf(char kind, const QByteArray& value)
{
    switch (kind) {
    case 'N': {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        return Cell::ofNumber(number);
    }
    case 'S':
        return Cell::ofText(QString::fromUtf8(value));
    case 'D': {
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(value), QLatin1String(kDateFormat));
        if (!when.isValid())
            return std::nullopt;
        return Cell::ofDate(when);
    }
    case 'B':
        if (value != "0" && value != "1")
            return std::nullopt;
        return Cell::ofBoolean(value == "1");
    case 'E':
        return Cell::ofError(QString::fromUtf8(value));
    case 'U':
        if (!value.isEmpty())
            return std::nullopt;
        return Cell::unreadable();
    default:
        return std::nullopt;
    }
}

} // namespace

QByteArray XlsCellStream::header()
{
    return QByteArray(kHeader);
}

QByteArray XlsCellStream::cell(int row, int column, const Cell& cell)
{
    QByteArray value;
    switch (cell.kind) {
    case Cell::Kind::Number:
        // 17 significant digits bring any finite double back exactly.
        value = QByteArray::number(cell.number, 'g', 17);
        break;
    case Cell::Kind::Text:
    case Cell::Kind::Error:
        // parse refuses the whole stream over one value above this cap, so a longer text is cut
        // here.
        value = cell.text.toUtf8().left(kMaxValueBytes);
        break;
    case Cell::Kind::Date:
        // The format stops at whole seconds; any fraction of a second is dropped.
        value = cell.dateTime.toString(QLatin1String(kDateFormat)).toLatin1();
        break;
    case Cell::Kind::Boolean:
        value = cell.number != 0.0 ? "1" : "0";
        break;
    case Cell::Kind::Unreadable:
    case Cell::Kind::Empty:
        break;
    }
    // The length counts UTF-8 bytes, not characters: "é" in row 2, column 3 becomes "C 2 3 S 2", a
    // new line, its two bytes and a new line.
    return "C " + QByteArray::number(row) + ' ' + QByteArray::number(column) + ' ' + kindCode(cell.kind) + ' '
        + QByteArray::number(value.size()) + '\n' + value + '\n';
}

QByteArray XlsCellStream::end(qint64 cells)
{
    return "END " + QByteArray::number(cells) + '\n';
}

// The reason must not be empty: parse takes a FAIL of length 0 as garbled.
QByteArray XlsCellStream::failure(const QString& reason)
{
    const QByteArray text = reason.toUtf8().left(kMaxValueBytes);
    return "FAIL " + QByteArray::number(text.size()) + '\n' + text + '\n';
}

std::optional<Sheet> XlsCellStream::parse(const QByteArray& stream, const ReadLimits& limits, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<Sheet> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString garbled = QStringLiteral("the workbook reader gave an answer the program can't read");
    Cursor in(stream);
    // The header's new line is chopped because line() leaves it out. A missing line compares
    // unequal, so an empty stream fails here.
    if (in.line() != QByteArray(kHeader).chopped(1))
        return fail(garbled);
    Sheet sheet;
    QSet<quint64> seen;
    while (true) {
        const std::optional<QByteArray> line = in.line();
        if (!line)
            return fail(garbled);
        const QList<QByteArray> words = line->split(' ');
        if (words.size() == 2 && words[0] == "END") {
            // The count shows up lost cells, and nothing may follow it. A malformed count is -1,
            // which no set size equals.
            if (count(words[1]) != seen.size() || !in.atEnd())
                return fail(garbled);
            return sheet;
        }
        // FAIL may also come after some cells; those already gathered are then discarded.
        if (words.size() == 2 && words[0] == "FAIL") {
            const qint64 length = count(words[1]);
            if (length > kMaxValueBytes)
                return fail(garbled);
            const std::optional<QByteArray> reason = in.bytes(length);
            if (!reason || !in.atEnd() || reason->isEmpty())
                return fail(garbled);
            return fail(QString::fromUtf8(*reason));
        }
        if (words.size() != 5 || words[0] != "C" || words[3].size() != 1)
            return fail(garbled);
        const qint64 row = count(words[1]);
        const qint64 column = count(words[2]);
        const qint64 length = count(words[4]);
        // Checked before setCell, which makes a slot for every row up to the one given, so a huge
        // row number can't claim memory. A malformed row or column is -1 and fails here; a
        // malformed length passes on to bytes().
        if (row < 1 || row > limits.maxRows || column < 1 || column > limits.maxColumns || length > kMaxValueBytes)
            return fail(garbled);
        // Row in the upper 32 bits, column in the lower: row 2, column 3 gives 8589934595.
        const quint64 key = (quint64(row) << 32) | quint64(column);
        if (seen.contains(key))
            return fail(garbled);
        seen.insert(key);
        const std::optional<QByteArray> value = in.bytes(length);
        if (!value)
            return fail(garbled);
        const std::optional<Cell> cell = valueOf(words[3].at(0), *value);
        if (!cell)
            return fail(garbled);
        sheet.setCell(int(row), int(column), *cell);
    }
}

} // namespace dravik::workbook
