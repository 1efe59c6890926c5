/*
 * Turns the text chosen in the usage combo into the list of resource ids to show. A group text
 * selects resources by their type; other text is taken as the id of a single resource.
 */
#include "graphs/resource_filter.h"

namespace dravik::graphs {

namespace {

bool isPerson(const QString& type)
{
    return type == QLatin1String("Project Manager") || type == QLatin1String("Project Leader")
        || type == QLatin1String("Team Member");
}

// Material is whatever isn't one of the three person types, so an empty or unknown type counts as
// material too.
bool takes(ResourceFilter::Kind kind, const QString& type)
{
    switch (kind) {
    case ResourceFilter::AllResources:
        return true;
    case ResourceFilter::HumanResources:
        return isPerson(type);
    case ResourceFilter::MaterialResources:
        return !isPerson(type);
    case ResourceFilter::ProjectManagers:
        return type == QLatin1String("Project Manager");
    case ResourceFilter::ProjectLeaders:
        return type == QLatin1String("Project Leader");
    case ResourceFilter::TeamMembers:
        return type == QLatin1String("Team Member");
    case ResourceFilter::SingleResource:
        break;
    }
    return false;
}

} // namespace

// BuildResourceFilter casts a text's position here to Kind, so the order must match the enum's.
const QStringList& resourceGroupTexts()
{
    static const QStringList texts{ QStringLiteral("All Resources"), QStringLiteral("All Human Resources"),
        QStringLiteral("All Material Resources"), QStringLiteral("All Project Managers"),
        QStringLiteral("All Project Leaders"), QStringLiteral("All Team Members") };
    return texts;
}

bool isResourceGroupText(const QString& text)
{
    return resourceGroupTexts().contains(text);
}

ResourceFilter BuildResourceFilter(const QString& text, const QList<CResourceRecord>& resources)
{
    const qsizetype group = resourceGroupTexts().indexOf(text);
    // The id is not looked up in the list, so an unknown or empty text still gives a filter with
    // one entry.
    if (group < 0)
        return { ResourceFilter::SingleResource, { text } };
    ResourceFilter filter{ ResourceFilter::Kind(group), {} };
    // Ids keep the order of the resource list; a group nobody belongs to gives an empty list.
    for (const CResourceRecord& r : resources)
        if (takes(filter.kind, r.type))
            filter.resourceIds.append(r.id);
    return filter;
}

} // namespace dravik::graphs
