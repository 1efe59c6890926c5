#include "versions/versions_registration.h"

#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/proj_mgmt_app.h"
#include "shell/window_command.h"
#include "versions/open_version_dlg.h"
#include "versions/project_add.h"
#include "versions/project_details_command.h"
#include "versions/save_version_dlg.h"
#include "versions/version_commands.h"
#include "versions/wait_indicator.h"

#include <QApplication>
#include <QCursor>

namespace dravik {

namespace {

bool RunSaveVersionDialog(QWidget* parent)
{
    CSaveVersionDlg dlg(parent);
    return dlg.exec() == QDialog::Accepted;
}

bool RunOpenVersionDialog(QWidget* parent)
{
    COpenVersionDlg dlg(parent);
    return dlg.exec() == QDialog::Accepted;
}

// The wait cursor while the project details are saved.
class SaveCursor : public WaitIndicator {
public:
    void show() override { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    void hide() override { QApplication::restoreOverrideCursor(); }
};

bool RunProjectDetailsSheet()
{
    CProjectAdd sheet(CProjectAdd::kDetailsCaption);
    return sheet.exec() == QDialog::Accepted;
}

} // namespace

bool runSaveAsVersion(const VersionCommands::UnsavedPlan& plan, QWidget* parent)
{
    return VersionCommands::Run(plan, [parent] { return RunSaveVersionDialog(parent); });
}

bool runOpenVersion(const VersionCommands::UnsavedPlan& plan, QWidget* parent)
{
    return VersionCommands::Run(plan, [parent] { return RunOpenVersionDialog(parent); });
}

void registerVersionCommands(CProjMgmtApp& app)
{
    app.AddFrameCommand(WindowCommand{ cmd::kProjectDetails, QString(), [] { return !session().project.isEmpty(); },
        [] {
            SaveCursor cursor;
            ProjectDetailsCommand::Run(RunProjectDetailsSheet, &cursor);
        } });
}

} // namespace dravik
