#pragma once

#include <QString>

namespace dravik {

class COpenProject;

// The one rule of every command that writes the plan anywhere: its save, its reports, its export to
// a workbook, its printout, a version made from it or opened over it. After a load that failed the
// task list holds nothing of the server's plan, and whatever such a command wrote would pass for the
// project's plan (a report without its tasks, "saved" as if it were whole). Each command is enabled
// only while isRead holds; reached all the same (closing a modified window, a call from another
// window), it asks refuses first, which tells the user why and lets it write nothing.
class PlanReadRule {
public:
    // %1: what the command would do with the plan ("saved", "printed").
    static const QString kRefusal;
    static const QString kSaved;
    static const QString kSavedAsHtml;
    static const QString kExported;
    static const QString kPrinted;
    static const QString kSavedAsVersion;
    static const QString kReplacedByVersion;

    // The last load of the plan read it whole.
    static bool isRead(const COpenProject& project);
    // True, once the user has been told that the plan could not be read and so cannot be deed, when
    // the last load did not read it; false, saying nothing, when it did.
    static bool refuses(const COpenProject& project, const QString& deed);
};

} // namespace dravik
