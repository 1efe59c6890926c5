#pragma once

#include "core/model/shared_record_merge.h"
#include "core/text/user_rights_text.h"

#include <QString>

#include <optional>

namespace dravik {

// Record 100001's small settings on the server: the project's user rights and the baseline flag,
// kept in the session.

// Sets the session's eight rights from the record; the defaults when it can't be read or holds
// fewer than eight letters. The open project keeps the text as read, nothing when the read failed.
void LoadUserRights();
// The rights' entries for a merge: each right's letter on its own.
RecordEntries userRightsEntries();
// Writes the rights, merged right by right with what the server holds now (read: the rights text as
// this session read it; a right both sides changed is asked about). The server's code, nullopt when
// the call could not be made; on success the open project holds what the server holds.
// kProjectLocked: another user was updating the project, which the user has been told in one box, as
// kSaveStopped: other sessions kept saving what the user was asked about.
std::optional<int> saveUserRights(const QString& read, const UserRights& rights, QString* failure = nullptr);
// Stores "y" or "n"; on success the session's baseline flag takes the value, otherwise it stays.
void WriteBaselineFlag(bool saved);
// Whether the record says a baseline has been saved; false when it can't be read.
bool ReadBaselineFlag();
// Whether the server lists a project named "Baseline" (in any letter case).
bool HasBaselineProject();

} // namespace dravik
