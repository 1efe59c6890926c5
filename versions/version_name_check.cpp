#include "versions/version_name_check.h"

#include "versions/version_list.h"

namespace dravik {

namespace {

// The punctuation a name may not hold; the name box refuses the same, and the space and double
// quote besides, as they are typed.
const QString kForbidden = QStringLiteral("`~!@#$%^&*()_-=+\\|';:/?.>,<");
const QString kRefusedKeys = kForbidden + QStringLiteral(" \"");

} // namespace

const QString VersionNameCheck::kEmptyName = QStringLiteral("You have to enter a name before trying to add a version");
const QString VersionNameCheck::kDuplicateName
    = QStringLiteral("There is already a version in this name, try updating the version");
const QString VersionNameCheck::kSpecialCharacters
    = QStringLiteral("The Version name cannot contain special characters");
const QString VersionNameCheck::kSpaces = QStringLiteral("The Version name cannot contain spaces");

QString VersionNameCheck::problem(const QString& name, const VersionList& versions)
{
    if (name.isEmpty())
        return kEmptyName;
    if (versions.find(name))
        return kDuplicateName;
    for (QChar c : name)
        if (kForbidden.contains(c))
            return kSpecialCharacters;
    if (name.contains(QLatin1Char(' ')))
        return kSpaces;
    return QString();
}

bool VersionNameCheck::isRefusedKey(QChar c)
{
    return kRefusedKeys.contains(c);
}

} // namespace dravik
