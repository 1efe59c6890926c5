#include "platform/workbook/workbook_reader.h"

#include "platform/workbook/xls_child.h"
#include "platform/workbook/xlsx_reader.h"

#include <QFile>

namespace dravik::workbook {

std::optional<WorkbookKind> WorkbookKindOf(const QString& path, QString* error, const ReadLimits& limits)
{
    const auto fail = [error](const QString& reason) -> std::optional<WorkbookKind> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > limits.maxFileBytes)
        return fail(QStringLiteral("the file is larger than %1 bytes").arg(limits.maxFileBytes));
    const QByteArray magic = file.read(8);
    if (magic.startsWith("PK\x03\x04"))
        return WorkbookKind::Xlsx;
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return WorkbookKind::Xls;
    return fail(QStringLiteral("the file is not a workbook"));
}

std::optional<Sheet> ReadFirstSheet(const QString& path, QString* error, const ReadLimits& limits)
{
    const std::optional<WorkbookKind> kind = WorkbookKindOf(path, error, limits);
    if (!kind)
        return std::nullopt;
    if (*kind == WorkbookKind::Xlsx)
        return ReadXlsx(path, error, limits);
    return ReadXlsInChild(XlsReaderProgram(), path, error, limits);
}

} // namespace dravik::workbook
