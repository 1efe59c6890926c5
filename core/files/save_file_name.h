#pragma once

#include <QString>

namespace dravik {

// The name a save dialog's choice is written under, and the user's leave to replace what is there.
class SaveFileName {
public:
    // "%1 already exists.\nDo you want to replace it?"
    static const QString kReplaceQuestion;

    // The path with the extension (".htm", ".xlsx") added unless its name already ends with it,
    // in any letter case; a name that is only the extension gets it too. An empty extension leaves
    // the path as typed.
    static QString withExtension(const QString& path, const QString& extension);

    // True when nothing is at the path, or the user agrees to replace it (No leaves it alone).
    static bool mayReplace(const QString& path);
};

} // namespace dravik
