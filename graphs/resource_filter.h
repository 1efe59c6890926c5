#pragma once

#include "core/text/resource_text.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik::graphs {

// The resources the usage graph shows, from the text chosen in the usage toolbar's combo: one of the
// six groups, or a single resource id.
struct ResourceFilter {
    enum Kind {
        AllResources = 0,
        HumanResources = 1,
        MaterialResources = 2,
        ProjectManagers = 3,
        ProjectLeaders = 4,
        TeamMembers = 5,
        SingleResource = 6,
    };

    Kind kind = SingleResource;
    QStringList resourceIds;

    bool operator==(const ResourceFilter&) const = default;
};

// The six group texts, in the combo's order ("All Resources" first).
const QStringList& resourceGroupTexts();
bool isResourceGroupText(const QString& text);

// Group texts and types compare exactly; any other text, the empty one included, names one resource,
// whether the list knows it or not. The list's order is kept.
ResourceFilter BuildResourceFilter(const QString& text, const QList<CResourceRecord>& resources);

} // namespace dravik::graphs
