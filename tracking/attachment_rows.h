#pragma once

#include "core/server/server_records.h"

#include <QString>

namespace dravik {

// How the attachment sheet shows a task's stored files, and who may delete from it.
namespace attachrow {

inline constexpr char kDeletedState = 'l';

// The picture of a stored name by its extension (the three characters before a final ".gz"):
// 0 doc, 1 htm, 2 bmp, 3 xls, 4 txt, 5 anything else.
int iconIndex(const QString& storedName);
// "%dKB": the size divided by 1046, plus one.
QString sizeText(qint32 bytes);
// The date of the attachment, "Wed,05 Mar 2003"; empty for a time of 0 or less.
QString dateText(qint32 attachedAt);
// The name a download is offered under: the stored name without a final ".gz".
QString downloadName(const QString& storedName);
bool isDeleted(const AttachmentRecord& record);
// Project leaders, managers and administrators may delete attachments and links.
bool mayDelete(int userRole);

} // namespace attachrow

} // namespace dravik
