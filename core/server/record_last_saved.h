#pragma once

#include "core/server/server_records.h"

#include <QString>

namespace dravik {

// Who stored a record last and when, as a question about another session's change names them:
// "saved by ann on 16 Dec 2026 07:44"; empty when the record names nobody.
QString lastSavedText(const TaskListRecord& record);
// The same for a deleted record, whose last write was its deletion: "deleted by ann on 16 Dec 2026
// 07:44"; empty when the record names nobody.
QString deletedText(const TaskListRecord& record);

// The same for a record read from the server now; empty when it could not be read, since the question
// it goes into is asked either way.
QString lastSavedText(int reportNo);

} // namespace dravik
