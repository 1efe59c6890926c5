#include "resources/new_manager_rules.h"

#include "resources/information_page_rules.h"
#include "resources/resource_rules.h"

namespace dravik {

QString NewManagerRules::TrimmedId(const QString& id)
{
    qsizetype i = 0;
    while (i < id.size() && id[i] == u' ')
        ++i;
    return id.mid(i);
}

std::optional<NewManagerRules::Fault> NewManagerRules::Check(
    const QString& id, const QString& name, double costPerDay, const QString& email)
{
    const QString trimmed = TrimmedId(id);
    if (trimmed.isEmpty())
        return Fault{ QStringLiteral("The user ID cannot be blank."), kId };
    if (ResourceRules::HoldsSeparator(trimmed))
        return Fault{ ResourceRules::SeparatorMessage(QStringLiteral("user ID")), kId };
    if (ResourceRules::HoldsSeparator(name))
        return Fault{ ResourceRules::SeparatorMessage(QStringLiteral("name")), kName };
    if (ResourceRules::HoldsSeparator(email))
        return Fault{ ResourceRules::SeparatorMessage(QStringLiteral("e-mail address")), kEmail };
    if (!email.isEmpty() && !email.contains(u'@'))
        return Fault{ QStringLiteral("The email address seems to be wrong"), kEmail };
    if (costPerDay < 0)
        return Fault{ QStringLiteral("A manager cannot have a cost per day less that zero"), kCost };
    return std::nullopt;
}

bool NewManagerRules::IdRefuses(QChar c)
{
    return InformationPageRules::IdRefuses(c);
}

} // namespace dravik
