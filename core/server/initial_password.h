#pragma once

#include <QString>

namespace dravik {

// The first password of an account the program creates (resource save, new-project wizard): twelve letters and digits
// drawn from the system's cryptographic source, lower case since the server call lower-cases it anyway. It is handed to
// the server and kept nowhere; the holder gets a usable one by a manager's password change or by the login dialog's
// forgotten-password request.
QString makeInitialPassword();

} // namespace dravik
