/*
 * Reads and writes the task list's column widths as plain decimal text. readValues turns the bytes
 * into integers, isValid checks them against the bounds, and load lays them over the initial
 * widths. The file is indexed by column kind while callers pass widths in display order, so load
 * and save translate between the two through the position of a kind in shownKinds.
 */
#include "tasklist/column_widths_file.h"

#include "tasklist/task_list_columns.h"

#include "core/files/text_store.h"

#include <cctype>

namespace dravik {

namespace {

constexpr int kMinWidth = 10;
constexpr int kMaxWidth = 200;
// The predecessors may run long, so their column may be wider.
constexpr int kMaxPredecessorsWidth = 500;

// Both ends are inclusive: 200 passes in any slot, 201 only in the predecessors' slot.
bool inBounds(int slot, int value)
{
    const int max = slot == tlcol::Predecessors ? kMaxPredecessorsWidth : kMaxWidth;
    return value >= kMinWidth && value <= max;
}

} // namespace

const QString ColumnWidthsFile::kFileName = QStringLiteral("listwdth.dat");

QList<int> ColumnWidthsFile::defaultWidths(const QList<int>& shownKinds)
{
    QList<int> widths;
    for (int kind : shownKinds)
        widths.append(TaskListColumns::kColumns[std::size_t(kind)].initialWidth);
    return widths;
}

// Stops at the first text that is not a number and keeps what came before: "60 -5 x 80" gives 60
// and -5. An unreadable file counts as empty text.
QList<int> ColumnWidthsFile::readValues(const QString& path)
{
    QList<int> values;
    const QByteArray text = TextStore::readBytes(TextFile::ColumnWidths, path).value_or(QByteArray());
    qsizetype i = 0;
    while (values.size() < tlcol::Count) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        qsizetype start = i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        const qsizetype digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        // No digits were found: the text ended, or a stray character or a lone sign stands here.
        // Without this exit the loop would never advance.
        if (i == digits)
            break;
        bool ok = false;
        const int value = text.mid(start, i - start).toInt(&ok);
        // A number too long for an int is out of every bound.
        values.append(ok ? value : -1);
    }
    return values;
}

// A file with fewer values than there are columns still passes, as long as it has one.
bool ColumnWidthsFile::isValid(const QString& path)
{
    const QList<int> values = readValues(path);
    if (values.isEmpty())
        return false;
    for (int slot = 0; slot < values.size(); ++slot)
        if (!inBounds(slot, values[slot]))
            return false;
    return true;
}

QList<int> ColumnWidthsFile::load(const QString& path, const QList<int>& shownKinds)
{
    // Starting from the initial widths covers the columns a short file doesn't reach. With shown
    // kinds 0 and 2 and the file "50 60 70", the result is 50 and 70.
    QList<int> widths = defaultWidths(shownKinds);
    if (!isValid(path))
        return widths;
    const QList<int> values = readValues(path);
    // Slot k belongs to the column of kind k; a hidden column's slot is skipped.
    for (int slot = 0; slot < values.size(); ++slot) {
        const qsizetype column = shownKinds.indexOf(slot);
        if (column >= 0)
            widths[column] = values[slot];
    }
    return widths;
}

bool ColumnWidthsFile::save(const QString& path, const QList<int>& shownKinds, const QList<int>& widths, QString* error)
{
    QByteArray text;
    // Writes a value for hidden kinds too, since a skipped one would shift the later slots. A
    // shown kind without an entry in widths also gets its hidden width.
    for (int kind = 0; kind < tlcol::Count; ++kind) {
        const qsizetype column = shownKinds.indexOf(kind);
        const int width = column >= 0 && column < widths.size()
            ? widths[column]
            : TaskListColumns::kColumns[std::size_t(kind)].hiddenWidth;
        text += QByteArray::number(width) + ' ';
    }
    return TextStore::writeBytes(TextFile::ColumnWidths, path, text, error);
}

} // namespace dravik
