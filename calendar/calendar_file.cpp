/*
 * Converts calendar text to and from the single-byte form kept on disk, passing through UTF-8 in
 * both directions because the converters work on that.
 */
#include "calendar/calendar_file.h"

#include "serverapi/wire/windows1252.h"

#include <QFile>

namespace dravik {

bool CalendarFile::Write(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray utf8 = text.toUtf8();
    const std::string bytes = ombrix::utf8ToAnsi(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::optional<QString> CalendarFile::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An empty array may come from an empty file or a failed read; only the error state tells them
    // apart.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Cut before conversion: the bytes "AB", zero, "CD" give "AB", and a leading zero gives an
    // empty text, not nullopt.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const std::string utf8 = ombrix::ansiToUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return QString::fromStdString(utf8);
}

} // namespace dravik
