/*
 * Tells a workbook by its first bytes, then leaves the reading itself to a separate program.
 * readFirstSheet asks workbookKindOf first, so a file that is too large or of another kind is
 * refused before any process starts. The kind is then dropped, because one program reads both.
 */
#include "platform/workbook/workbook_reader.h"

#include "platform/file/user_file.h"
#include "platform/workbook/xls_child.h"

#include <QFile>

namespace dravik::workbook {

std::optional<WorkbookKind> workbookKindOf(const QString& path, QString* error, const ReadLimits& limits)
{
    const auto fail = [error](const QString& reason) -> std::optional<WorkbookKind> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file;
    QString reason;
    if (platform::UserFile::open(path, file, &reason) != platform::UserFile::Result::Opened)
        return fail(reason);
    if (file.size() > limits.maxFileBytes)
        return fail(QStringLiteral("the file is larger than %1 bytes").arg(limits.maxFileBytes));
    // A file shorter than this gives fewer bytes and no error here; an empty one matches neither
    // signature and ends at the last refusal.
    const QByteArray magic = file.read(8);
    if (magic.startsWith("PK\x03\x04"))
        return WorkbookKind::Xlsx;
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return WorkbookKind::Xls;
    return fail(QStringLiteral("the file is not a workbook"));
}

std::optional<Sheet> readFirstSheet(const QString& path, QString* error, const ReadLimits& limits)
{
    if (!workbookKindOf(path, error, limits))
        return std::nullopt;
    return readXlsInChild(xlsReaderProgram(), path, error, limits);
}

} // namespace dravik::workbook
