/*
 * Turns the project's planUnread flag into a yes or no for commands that write the plan, and words
 * the refusal. Callers hand one of the phrases below to refuses as deed.
 */
#include "core/model/plan_read_rule.h"

#include "core/model/open_project.h"
#include "core/prompt.h"

namespace dravik {

// The deed lands before a full stop, so each phrase is a lower-case participle: kPrinted gives "so
// it cannot be printed."
const QString PlanReadRule::kRefusal = QStringLiteral(
    "The plan could not be read from the server, so it cannot be %1. Open the plan again once the server answers.");
const QString PlanReadRule::kSaved = QStringLiteral("saved");
const QString PlanReadRule::kSavedAsHtml = QStringLiteral("saved as an HTML document");
const QString PlanReadRule::kExported = QStringLiteral("exported");
const QString PlanReadRule::kPrinted = QStringLiteral("printed");
const QString PlanReadRule::kSavedAsVersion = QStringLiteral("saved as a version");
const QString PlanReadRule::kReplacedByVersion = QStringLiteral("replaced by a version");

bool PlanReadRule::isRead(const COpenProject& project)
{
    return !project.planUnread();
}

bool PlanReadRule::refuses(const COpenProject& project, const QString& deed)
{
    if (isRead(project))
        return false;
    showMessage(kRefusal.arg(deed), PromptIcon::Information);
    return true;
}

} // namespace dravik
