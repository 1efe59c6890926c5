#pragma once

#include "platform/workbook/read_limits.h"
#include "platform/workbook/workbook_sheet.h"

#include <QByteArray>

#include <optional>

namespace dravik::workbook {

// What the workbook reader program hands back (for an .xlsx and an .xls alike) over its pipe. Text, so a person can
// read it:
//   XLSCELLS 1\n
//   C <row> <column> <kind> <length>\n<length bytes of value>\n     once for each cell
//   END <number of cells>\n                                          when all went well
//   FAIL <length>\n<length bytes of reason>\n                        when the file can't be read
// Kinds: N number, S text (UTF-8), D date and time (yyyy-MM-ddTHH:mm:ss), B boolean (0 or 1),
// E error code, U a value the reader could not make out (no bytes). The reader of the stream
// trusts nothing in it: whatever breaks the grammar or the caps makes the whole stream unreadable.
class XlsCellStream {
public:
    static QByteArray header();
    static QByteArray cell(int row, int column, const Cell& cell);
    static QByteArray end(qint64 cells);
    static QByteArray failure(const QString& reason);

    // The longest value and reason taken in: an .xls text holds at most 32767 characters.
    static constexpr qint64 kMaxValueBytes = 4 * 32767;

    // The sheet the stream describes, or nullopt with a reason. Cells must lie within the limits'
    // rows and columns, each at most once; a stream holding FAIL gives its reason.
    static std::optional<Sheet> parse(const QByteArray& stream, const ReadLimits& limits, QString* error);
};

} // namespace dravik::workbook
