#pragma once

#include <QString>

namespace dravik {

// The installation directory as the installer recorded it: the program's full path under
// HKEY_LOCAL_MACHINE "Software\Velmora\quorvex-nv\path", value "dravik", without the program's
// file name. Empty when it is not recorded.
class InstallDir {
public:
    static const char* const kKey;
    static const char* const kValue;
    // Ends with a separator when not empty.
    static QString read();
};

} // namespace dravik
