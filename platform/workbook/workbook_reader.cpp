#include "platform/workbook/workbook_reader.h"

#include "platform/workbook/xls_child.h"
#include "platform/workbook/xlsx_reader.h"

#include <QFile>

namespace dravik::workbook {

std::optional<Sheet> ReadFirstSheet(const QString& path, QString* error, const ReadLimits& limits)
{
    const auto fail = [error](const QString& reason) -> std::optional<Sheet> {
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
    file.close();
    if (magic.startsWith("PK\x03\x04"))
        return ReadXlsx(path, error, limits);
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return ReadXlsInChild(XlsReaderProgram(), path, error, limits);
    return fail(QStringLiteral("the file is not a workbook"));
}

} // namespace dravik::workbook
