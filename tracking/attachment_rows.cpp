/*
 * Turns the fields of an attachment record into what a list row shows, and decides by role who may
 * delete; the functions keep no state and can be called in any order.
 */
#include "tracking/attachment_rows.h"

#include "core/files/attachment_folder.h"
#include "core/text/date_helpers.h"
#include "core/session.h"

#include <QDateTime>

#include <array>

namespace dravik::attachrow {

int iconIndex(const QString& storedName)
{
    static const std::array<const char*, 5> kKnown{ "doc", "htm", "bmp", "xls", "txt" };
    const QString& packed = AttachmentFolder::kPackedSuffix;
    // Strips the packing suffix first, so "a.doc.gz" gives "doc" and 0. Only the last three
    // characters count, with no dot required: "a.docx" gives "ocx" and 5.
    const QString name
        = storedName.endsWith(packed, Qt::CaseSensitive) ? storedName.chopped(packed.size()) : storedName;
    const QString extension = name.right(3);
    for (size_t i = 0; i < kKnown.size(); ++i)
        if (extension.compare(QLatin1String(kKnown[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return int(kKnown.size());
}

QString sizeText(qint32 bytes)
{
    // The division drops the remainder and one is added, so an empty file shows 1KB and 2092 bytes
    // show 3KB.
    return QStringLiteral("%1KB").arg(bytes / 1046 + 1);
}

QString dateText(qint32 attachedAt)
{
    // A time of 0 would otherwise show as a date around the start of 1970.
    if (attachedAt <= 0)
        return QString();
    return FormatDate(QDateTime::fromSecsSinceEpoch(attachedAt), 2);
}

QString downloadName(const QString& storedName)
{
    const QString& packed = AttachmentFolder::kPackedSuffix;
    return storedName.endsWith(packed, Qt::CaseSensitive) ? storedName.chopped(packed.size()) : storedName;
}

bool isDeleted(const AttachmentRecord& record)
{
    return record.state == kDeletedState;
}

bool mayDelete(int userRole)
{
    // Roles are listed one by one, so a new role can't delete until it is added here.
    return userRole == Session::kProjectLeader || userRole == Session::kProjectManager
        || userRole == Session::kAdministrator;
}

} // namespace dravik::attachrow
