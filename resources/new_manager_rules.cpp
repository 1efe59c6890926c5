/*
 * Judges the New Manager dialog's entries one after another and reports the first fault together
 * with the box to focus, using the separator and ID character rules that resources have as well.
 */
#include "resources/new_manager_rules.h"

#include "resources/information_page_rules.h"
#include "resources/resource_rules.h"

namespace dravik {

QString NewManagerRules::trimmedId(const QString& id)
{
    // Only leading blanks go: "  ab c " becomes "ab c ", and an id made of blanks alone becomes
    // empty, which check() then refuses.
    qsizetype i = 0;
    while (i < id.size() && id[i] == u' ')
        ++i;
    return id.mid(i);
}

std::optional<NewManagerRules::Fault> NewManagerRules::check(
    const QString& id, const QString& name, double costPerDay, const QString& email)
{
    const QString trimmed = trimmedId(id);
    if (trimmed.isEmpty())
        return Fault{ QStringLiteral("The user ID cannot be blank."), kId };
    if (ResourceRules::holdsSeparator(trimmed))
        return Fault{ ResourceRules::separatorMessage(QStringLiteral("user ID")), kId };
    if (ResourceRules::holdsSeparator(name))
        return Fault{ ResourceRules::separatorMessage(QStringLiteral("name")), kName };
    if (ResourceRules::holdsSeparator(email))
        return Fault{ ResourceRules::separatorMessage(QStringLiteral("e-mail address")), kEmail };
    // The address is optional; a text with an at sign anywhere passes, even "@" alone.
    if (!email.isEmpty() && !email.contains(u'@'))
        return Fault{ QStringLiteral("The email address seems to be wrong"), kEmail };
    if (costPerDay < 0)
        return Fault{ QStringLiteral("A manager cannot have a cost per day less that zero"), kCost };
    return std::nullopt;
}

bool NewManagerRules::idRefuses(QChar c)
{
    return InformationPageRules::idRefuses(c);
}

} // namespace dravik
