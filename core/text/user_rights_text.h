#pragma once

#include <QString>

#include <array>

namespace dravik {

// The eight rights a project grants, in the order of the Privileges page's check boxes.
enum class UserRight {
    LeadersModifyPlan = 0,
    LeadersModifyResources = 1,
    LeadersViewProjectGraphs = 2,
    MembersViewProjectGraphs = 3,
    LeadersViewCostGraphs = 4,
    MembersViewCostGraphs = 5,
    LeadersViewUsageGraphs = 6,
    MembersViewUsageGraphs = 7,
};

using UserRights = std::array<bool, 8>;

// The two small texts record 100001 keeps beside its calendar: the rights as eight "y"/"n"
// letters (res) and the baseline flag "y"/"n" (ver).
class UserRightsText {
public:
    // Leaders may edit and view everything; team members may view no graphs.
    static UserRights defaults();

    // Fewer than eight letters give the defaults; otherwise letter i grants right i when it is
    // exactly "y", and letters after the eighth are ignored.
    static UserRights parse(const QString& text);
    static QString format(const UserRights& rights);

    static bool parseBaselineFlag(const QString& text) { return text == u"y"; }
    static QString formatBaselineFlag(bool saved) { return saved ? QStringLiteral("y") : QStringLiteral("n"); }
};

} // namespace dravik
