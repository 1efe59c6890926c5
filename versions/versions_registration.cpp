/*
 * Connects the version dialogs to the commands that open them. Save As Version and Open Version
 * first ask PlanReadRule, then go through UnsavedPlanGate, which calls the dialog only once the
 * plan's edits are settled. Project Details is a row in the frame's command table, enabled while a
 * project is open, and runs its sheet through ProjectDetailsCommand with a wait cursor.
 */
#include "versions/versions_registration.h"

#include "core/model/plan_read_rule.h"
#include "core/session.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_context.h"
#include "versions/open_version_dlg.h"
#include "versions/project_add.h"
#include "versions/project_details_command.h"
#include "versions/save_version_dlg.h"
#include "versions/unsaved_plan_gate.h"
#include "versions/versions_commands.h"
#include "versions/wait_indicator.h"

#include <QApplication>
#include <QCursor>

namespace dravik {

namespace {

bool runSaveVersionDialog(COpenProject& project, QWidget* parent)
{
    // The dialog lives on the stack for one modal run; only Accepted counts as work done, so
    // closing or cancelling it gives false.
    CSaveVersionDlg dlg(project, parent);
    return dlg.exec() == QDialog::Accepted;
}

bool runOpenVersionDialog(COpenProject& project, QWidget* parent)
{
    COpenVersionDlg dlg(project, parent);
    return dlg.exec() == QDialog::Accepted;
}

// The wait cursor while the project details are saved.
class SaveCursor : public WaitIndicator {
public:
    // Qt stacks override cursors, so each show() needs exactly one hide(), or the wait cursor
    // stays on.
    void show() override { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    void hide() override { QApplication::restoreOverrideCursor(); }
};

bool runProjectDetailsSheet(COpenProject& project, const Session& session)
{
    CProjectAdd sheet(CProjectAdd::kDetailsCaption, project, session);
    return sheet.exec() == QDialog::Accepted;
}

} // namespace

bool runSaveAsVersion(const UnsavedPlanGate::UnsavedPlan& plan, COpenProject& project, QWidget* parent)
{
    // The read rule comes before the gate, so a refused command never asks about saving edits or
    // commits them.
    if (PlanReadRule::refuses(project, PlanReadRule::kSavedAsVersion))
        return false;
    // The lambda may hold project by reference because the gate calls it before this function
    // returns.
    return UnsavedPlanGate::run(plan, [&project, parent] { return runSaveVersionDialog(project, parent); });
}

bool runOpenVersion(const UnsavedPlanGate::UnsavedPlan& plan, COpenProject& project, QWidget* parent)
{
    // A plan the window never showed is not replaced unseen.
    if (PlanReadRule::refuses(project, PlanReadRule::kReplacedByVersion))
        return false;
    return UnsavedPlanGate::run(plan, [&project, parent] { return runOpenVersionDialog(project, parent); });
}

void registerVersionCommands(CProjMgmtApp& app, WindowContext& context)
{
    // Both lambdas keep a reference to context and look the project up at each call, so they
    // follow a change of project, and context must outlive the commands.
    const auto projectOpen = [&context] { return !context.session().project.isEmpty(); };
    const CommandRow rows[] = {
        { { 1100, versioncmd::kProjectDetails, "&File", "Project De&tails", FrameRule::Project, FrameRoute::Folder },
            projectOpen,
            [&context] {
                // The cursor object is only handed over here; nothing changes on the screen until
                // its show() is called.
                SaveCursor cursor;
                ProjectDetailsCommand::run(
                    context.project(),
                    [&context] { return runProjectDetailsSheet(context.project(), context.session()); }, &cursor);
            } },
    };
    app.addCommands(rows);
}

} // namespace dravik
