#include "versions/project_details_command.h"

#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/model/task_list_queries.h"
#include "versions/wait_indicator.h"

#include <QDateTime>

namespace dravik {

const QString ProjectDetailsCommand::kSaveFailed = QStringLiteral("The project details could not be saved.\n");

void ProjectDetailsCommand::bringDatesToPlan(COpenProject& project)
{
    QDateTime start, end;
    if (!getPlannedSpan(start, end, project.taskList()))
        return;
    CProjectInfo& info = project.projectInfo();
    if (start.isValid() && start != info.start) {
        info.start = start;
        info.modified = true;
    }
    if (end.isValid() && end != info.end) {
        info.end = end;
        info.modified = true;
    }
}

void ProjectDetailsCommand::run(COpenProject& project, const std::function<bool()>& runSheet, WaitIndicator* wait)
{
    bringDatesToPlan(project);
    CProjectInfo& info = project.projectInfo();
    if (!runSheet || !runSheet() || !info.modified)
        return;
    int result = 0;
    WaitScope waiting(wait);
    const bool saved = SaveProjectInfo(&result);
    waiting.end();
    if (saved) {
        info.modified = false;
        return;
    }
    // The lock, and a save stopped after its questions, have been told already; any other refusal would
    // otherwise go unseen, and the information stays modified so the next save tries again.
    if (result != kProjectLocked && result != ombrix::kSaveStopped)
        showMessage(kSaveFailed + CServerError::message(result), PromptIcon::Information);
}

} // namespace dravik
