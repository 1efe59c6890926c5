#pragma once

#include <QSettings>
#include <QString>

namespace dravik {

// The one way to the program's settings. Qt writes a settings file through a symbolic link in its
// place, and over a device, a pipe or a socket a link leads to, so the place Qt keeps them in is
// looked at first, by the rule every file of the program's own is written by: a regular file or
// nothing may stand there. When something else does, the user is told once, by the file's name and
// why, what stands there is left as it is, and the settings of this run start from their defaults in
// a private file of the program's that is gone at its end. Qt's lock file beside it is looked at by the
// same rule, so that no write of the settings ever waits on what stands there; a lock that no process
// of this machine holds now is taken away first.
class ProgramSettings {
public:
    // The program's settings, under the application's organization and name.
    static QSettings open();
    // The settings the maker keeps under another application name (the "dvk" values).
    static QSettings open(const QString& organization, const QString& application);
};

} // namespace dravik
