#pragma once

#include <QString>

namespace dravik {

// The Advanced page's values, kept as text in the "dvk" settings of the maker, group "settings":
// "rlimit", the resource overload limit of the usage graphs, and "defpred", whether a new task's
// predecessor defaults to the task before it ("1" or "0").
class AdvancedSettings {
public:
    static const QString kOrganization; // "Velmora"
    static const QString kApplication; // "dvk"

    // The limit the program starts with: the stored one, or 2 when it is missing, not a number or
    // under 1.
    static int startLimit();
    // Stores the limit; false when the settings can't be written.
    static bool writeLimit(int limit);
    static bool defaultPredecessor();
    static bool writeDefaultPredecessor(bool on);
};

} // namespace dravik
