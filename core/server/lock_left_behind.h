#pragma once

#include <QString>

namespace dravik {

// For a project's update lock held since since (seconds since 1970) far longer than any save takes:
// that a program which ended may have left it, and who can release it. Empty for a younger lock, or
// one whose time the server did not say.
QString lockLeftBehindHint(int since);

} // namespace dravik
