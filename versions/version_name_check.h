#pragma once

#include <QChar>
#include <QString>

namespace dravik {

class VersionList;

// What a new version's name must be: typed, new, and free of punctuation and spaces.
class VersionNameCheck {
public:
    static constexpr int kMaxNameLength = 15;
    static constexpr int kMaxDescriptionLength = 50;

    static const QString kEmptyName;
    static const QString kDuplicateName;
    static const QString kSpecialCharacters;
    static const QString kSpaces;

    // The message that refuses the name, the checks taken in this order: empty, already a
    // version (letter case counts), punctuation, spaces. Empty when the name will do.
    static QString problem(const QString& name, const VersionList& versions);

    // The characters the name box refuses as they are typed.
    static bool isRefusedKey(QChar c);
};

} // namespace dravik
