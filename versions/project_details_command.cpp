#include "versions/project_details_command.h"

#include "core/project_info_record.h"
#include "core/prompt.h"
#include "core/server_call.h"
#include "core/server_error.h"
#include "core/task_list_queries.h"
#include "versions/wait_indicator.h"

#include <QDateTime>

namespace dravik {

const QString ProjectDetailsCommand::kSaveFailed = QStringLiteral("The project details could not be saved.\n");

void ProjectDetailsCommand::BringDatesToPlan()
{
    QDateTime start, end;
    if (!GetPlannedSpan(start, end))
        return;
    if (start.isValid() && start != g_projectInfo.start) {
        g_projectInfo.start = start;
        g_projectInfo.modified = true;
    }
    if (end.isValid() && end != g_projectInfo.end) {
        g_projectInfo.end = end;
        g_projectInfo.modified = true;
    }
}

void ProjectDetailsCommand::Run(const std::function<bool()>& runSheet, WaitIndicator* wait)
{
    BringDatesToPlan();
    if (!runSheet || !runSheet() || !g_projectInfo.modified)
        return;
    int result = 0;
    WaitScope waiting(wait);
    const bool saved = SaveProjectInfo(&result);
    waiting.end();
    if (saved) {
        g_projectInfo.modified = false;
        return;
    }
    // The lock has been told already; any other refusal would otherwise go unseen, and the
    // information stays modified so the next save tries again.
    if (result != kProjectLocked)
        showMessage(kSaveFailed + CServerError::message(result), PromptIcon::Information);
}

} // namespace dravik
