#pragma once

#include <QString>
#include <QStringList>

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

    // The folder of the program's own files (tips, help pages, templates), wherever the program
    // is started from: the recorded installation directory, else the program's own folder (a
    // build tree), else the data folder installed beside it (kDataFromProgram). The first that
    // holds the tips file wins; none: the program's own folder. Ends with a separator.
    static QString locate();
    // The first folder holding marker; empty when none does. Each result ends with a separator.
    static QString firstHolding(const QStringList& folders, const QString& marker);

    // The installed data folder, relative to the program's folder.
    static const char* const kDataFromProgram;
    static const char* const kMarker; // "tips.txt"
};

} // namespace dravik
