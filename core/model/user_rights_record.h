#pragma once

namespace dravik {

// Record 100001's small settings on the server: the project's user rights and the baseline flag,
// kept in the session.

// Sets the session's eight rights from the record; the defaults when it can't be read or holds
// fewer than eight letters.
void LoadUserRights();
// Stores "y" or "n"; on success the session's baseline flag takes the value, otherwise it stays.
void WriteBaselineFlag(bool saved);
// Whether the record says a baseline has been saved; false when it can't be read.
bool ReadBaselineFlag();
// Whether the server lists a project named "Baseline" (in any letter case).
bool HasBaselineProject();

} // namespace dravik
