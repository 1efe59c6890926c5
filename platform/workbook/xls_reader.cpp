/*
 * Reads the first worksheet of an .xls file in two passes. The first walks the grid FreeXL
 * reports, up to the limits, and turns each value into a Cell; the second, readXlsFormulaCells,
 * works on the raw bytes and sets formula, boolean and error cells, so it has to run last to have
 * the final word on them. A failure to open the file or select the sheet ends the read with a
 * reason, while a single bad cell only becomes unreadable.
 */
#include "platform/workbook/xls_reader.h"

#include "platform/workbook/xls_records.h"

#include <freexl.h>

#include <QFile>

#include <new>

namespace dravik::workbook {

namespace {

// Closes the file whatever way the reading ends; the library asks for it even after a failed open.
class XlsHandle {
public:
    ~XlsHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void* m_handle = nullptr;
};

// FreeXL hands dates over as text, so the layouts are tried from the fullest down to a time alone.
// "06:30:00" fits neither date pattern and becomes 1899-12-30 06:30; text that fits none of them
// stays a text cell rather than being lost.
Cell dateCell(const char* text)
{
    const QString value = QString::fromLatin1(text);
    QDateTime when = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        when = QDateTime(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!when.isValid()) {
        const QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
        if (time.isValid())
            when = QDateTime(QDate(1899, 12, 30), time);
    }
    return when.isValid() ? Cell::ofDate(when) : Cell::ofText(value);
}

} // namespace

std::optional<Sheet> readXls(const QString& path, const QByteArray& contents, QString* error, const ReadLimits& limits)
{
    const auto fail = [error](const QString& reason) -> std::optional<Sheet> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    XlsHandle xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.m_handle);
    // Running out of memory says nothing about the file, so it is thrown and not reported as a bad
    // workbook.
    if (opened == FREEXL_INSUFFICIENT_MEMORY)
        throw std::bad_alloc();
    if (opened != FREEXL_OK)
        return fail(QStringLiteral("the file is not a workbook the program can read"));
    // FreeXL answers for the active worksheet, so this has to come before the dimensions and the
    // cells.
    if (freexl_select_active_worksheet(xls.m_handle, 0) != FREEXL_OK)
        return fail(QStringLiteral("the workbook has no worksheet"));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.m_handle, &rows, &columns) != FREEXL_OK)
        return fail(QStringLiteral("the first worksheet can't be read"));

    Sheet sheet;
    const unsigned int lastRow = qMin(rows, unsigned(limits.maxRows));
    // The minimum can't exceed columns, so it fits back into 16 bits. Cells past the limits are
    // left out without an error.
    const unsigned short lastColumn = qMin<unsigned>(columns, unsigned(limits.maxColumns));
    for (unsigned int r = 0; r < lastRow; ++r) {
        for (unsigned short c = 0; c < lastColumn; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.m_handle, r, c, &value) != FREEXL_OK) {
                sheet.setCell(int(r) + 1, c + 1, Cell::unreadable());
                continue;
            }
            Cell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = Cell::ofNumber(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell = Cell::ofNumber(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell = Cell::ofText(QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = dateCell(value.value.text_value);
                break;
            default:
                break;
            }
            // FreeXL counts from 0 and the sheet from 1: r 0, c 2 goes to row 1, column 3.
            sheet.setCell(int(r) + 1, c + 1, cell);
        }
    }
    // The library leaves formulas empty and reads booleans as numbers: those cells come from the
    // file's own records.
    readXlsFormulaCells(contents.left(limits.maxFileBytes), limits, sheet);
    return sheet;
}

} // namespace dravik::workbook
