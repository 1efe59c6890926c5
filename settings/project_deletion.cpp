/*
 * Lists the projects that can be deleted and deletes one after the user confirms. The session and
 * the open project are touched only after the server call has succeeded, and only when the deleted
 * project is the one logged in to.
 */
#include "settings/project_deletion.h"

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"

namespace dravik {

QList<ProjectDeletion::Row> ProjectDeletion::rows(const QList<ProjectDetailsRecord>& records)
{
    QList<Row> out;
    for (const ProjectDetailsRecord& r : records) {
        // An id "Plan" of client type 'a' is kept; "*Plan", an empty id or another client type is
        // left out.
        if (r.projectId.isEmpty() || r.projectId.startsWith(u'*') || r.clientType != 'a')
            continue;
        out.append({ r.projectId, r.status });
    }
    return out;
}

std::optional<QList<ProjectDeletion::Row>> ProjectDeletion::read()
{
    QList<ProjectDetailsRecord> records;
    int count = 0;
    CServerCall call;
    call.m_bQuiet = true;
    if (!call.ListProjects(records, count)) {
        // On failure a negative count serves as the error code; with any other count there is no
        // code to explain.
        if (count < 0)
            showMessage(QStringLiteral("Could not read the project list.\r\n") + CServerError::message(count),
                PromptIcon::Information);
        return std::nullopt;
    }
    return rows(records);
}

bool ProjectDeletion::remove(
    const QString& projectId, COpenProject& project, Session& s, const std::function<void()>& closeProjectWindows)
{
    if (projectId.isEmpty())
        return false;
    // No is the preset answer, and anything but Yes ends here, before the server is called.
    if (prompt().message(QString(),
            QStringLiteral("Are you sure you want to delete the project '%1'?\n(A project once deleted cannot be "
                           "retrieved)")
                .arg(projectId),
            PromptButtons::YesNo, PromptIcon::Information, PromptAnswer::No)
        != PromptAnswer::Yes)
        return false;
    int result = 0;
    CServerCall call;
    call.m_bQuiet = true;
    if (!call.DeleteProject(projectId, result)) {
        if (result != 0)
            showMessage(
                QStringLiteral("Could not delete the project '%1'.\r\n").arg(projectId) + CServerError::message(result),
                PromptIcon::Information);
        return false;
    }
    // Letter case is ignored, so deleting "PLAN" while logged in to "Plan" also leaves the
    // project.
    if (!s.project.isEmpty() && s.project.compare(projectId, Qt::CaseInsensitive) == 0) {
        // The windows close before the reset, so that they aren't left open on an emptied project.
        if (closeProjectWindows)
            closeProjectWindows();
        project.reset();
        s.project.clear();
    }
    showMessage(QStringLiteral("The project '%1' has been deleted.").arg(projectId), PromptIcon::Information);
    return true;
}

} // namespace dravik
