#include "platform/workbook/workbook_writer.h"

#include "platform/file/filled_file.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

namespace dravik::workbook {

namespace {

lxw_error writeCell(lxw_worksheet* ws, int row, int column, const Cell& cell, lxw_format* dateFormat)
{
    const auto r = lxw_row_t(row - 1);
    const auto c = lxw_col_t(column - 1);
    switch (cell.kind) {
    case Cell::Kind::Number:
        return worksheet_write_number(ws, r, c, cell.number, nullptr);
    case Cell::Kind::Text:
    case Cell::Kind::Error:
        return worksheet_write_string(ws, r, c, cell.text.toUtf8().constData(), nullptr);
    case Cell::Kind::Date:
        return worksheet_write_number(ws, r, c, dateTimeToSerial(cell.dateTime), dateFormat);
    case Cell::Kind::Boolean:
        return worksheet_write_boolean(ws, r, c, cell.number != 0.0, nullptr);
    case Cell::Kind::Empty:
    case Cell::Kind::Unreadable:
        break;
    }
    return LXW_NO_ERROR;
}

} // namespace

bool writeWorkbook(const QString& path, const Sheet& sheet, QString* error, const QString& sheetName)
{
    return writeWorkbook(path, sheet, WriteProgress(), error, sheetName);
}

bool writeWorkbook(
    const QString& path, const Sheet& sheet, const WriteProgress& progress, QString* error, const QString& sheetName)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The temporary name only reserves a place in the folder of the file it replaces; the library
    // writes there.
    QString refusal;
    const QString place = platform::placeForFilledFile(path, &refusal);
    if (place.isEmpty())
        return fail(refusal);
    QTemporaryFile reserved(QFileInfo(place).absolutePath() + QStringLiteral("/.workbook-XXXXXX.xlsx"));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return fail(reserved.errorString());
    const QString temp = reserved.fileName();
    reserved.close();

    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb) {
        QFile::remove(temp);
        return fail(QStringLiteral("the workbook can't be created"));
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "mm/dd/yyyy");
    lxw_error status = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    bool going = true;
    for (int row = 1; going && status == LXW_NO_ERROR && row <= sheet.rowCount(); ++row) {
        for (int column = 1; status == LXW_NO_ERROR && column <= sheet.columnCount(); ++column)
            status = writeCell(ws, row, column, sheet.cell(row, column), dateFormat);
        going = !progress || progress(row);
    }
    errno = 0;
    const lxw_error closed = workbook_close(wb);
    const int reason = errno;
    if (status == LXW_NO_ERROR)
        status = closed;
    if (going && status == LXW_NO_ERROR && progress)
        going = progress(sheet.rowCount());
    if (!going || status != LXW_NO_ERROR) {
        QFile::remove(temp);
        // The library's own text names only the step that failed (such as writing the zip); the
        // system's reason, where it gave one, says what the user can do about it.
        QString why = QString::fromUtf8(lxw_strerror(status));
        if (reason != 0)
            why += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason));
        return going ? fail(why) : false;
    }
    // The workbook replaces the earlier file only once all of it is on the disk.
    QString why;
    return platform::putFilledFileInPlace(temp, place, &why) || fail(why);
}

} // namespace dravik::workbook
