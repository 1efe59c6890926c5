/*
 * Converts project rights to a string of letters and back, the letter's position choosing the
 * right.
 */
#include "core/text/user_rights_text.h"

namespace dravik {

UserRights UserRightsText::defaults()
{
    // Written by format, these are "yyynynyn".
    return { true, true, true, false, true, false, true, false };
}

UserRights UserRightsText::parse(const QString& text)
{
    UserRights rights = defaults();
    if (text.size() < static_cast<qsizetype>(rights.size()))
        return rights;
    // No default survives this loop: "Yyyyyyyy" clears right 0, as case counts.
    for (std::size_t i = 0; i < rights.size(); ++i)
        rights[i] = text[static_cast<qsizetype>(i)] == u'y';
    return rights;
}

QString UserRightsText::format(const UserRights& rights)
{
    QString text;
    for (bool granted : rights)
        text += granted ? u'y' : u'n';
    return text;
}

} // namespace dravik
