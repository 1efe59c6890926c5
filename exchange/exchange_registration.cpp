#include "exchange/exchange_registration.h"

#include "core/prompt.h"
#include "core/session.h"
#include "exchange/exchange_rights.h"
#include "exchange/import_command.h"
#include "exchange/import_xl_dlg.h"
#include "exchange/plan_export.h"
#include "exchange/workbook_reading.h"
#include "exchange/plan_reports.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/save_file_dialog.h"
#include "shell/view_kind.h"
#include "shell/wait_cursor.h"
#include "shell/window_command.h"

#include <QFileDialog>

namespace dravik {

namespace {

void ExportPlan(CProjMgmtApp& app)
{
    const QString path = SaveFileDialog::Ask(app.mainFrame(), QString(), session().project + QStringLiteral(".xlsx"),
        QStringLiteral("Microsoft Excel Worksheet(*.xlsx)"), QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        written = CPlanExport::Write(path, g_taskList, &error);
    }
    if (!written)
        showMessage(QStringLiteral("The plan could not be written to %1: %2.").arg(path, error), PromptIcon::Error);
}

void ImportPlan(CProjMgmtApp& app)
{
    if (CWorkbookReading::Busy())
        return;
    CImportCommand::Hooks hooks;
    hooks.chooseWorkbook = [&app] {
        return QFileDialog::getOpenFileName(app.mainFrame(), QString(), QString(),
            QStringLiteral("Microsoft Excel Worksheet(*.xlsx *.xls)"), nullptr, QFileDialog::DontUseNativeDialog);
    };
    hooks.runDialog = [&app](const QString& path) {
        // The program's windows answer while the workbook is read: the plan imported into must
        // still be the one open when the command began.
        const QString project = session().project;
        CImportXLDlg dlg(path, app.mainFrame());
        if (dlg.LoadWorkbook() && session().project == project && ExchangeRights::MayImportPlan()) {
            dlg.OnInitDialog();
            dlg.exec();
        }
    };
    hooks.openPlan = [&app] {
        if (CMainFrame* frame = app.mainFrame())
            frame->OnViewPlanTasks();
    };
    CImportCommand::Run(app.docTemplate(kViewPlan), hooks);
}

PlanReportKind KindOf(int command)
{
    if (command == cmd::kSaveResourcesHtml)
        return PlanReportKind::Resources;
    if (command == cmd::kSaveSummaryHtml)
        return PlanReportKind::Summary;
    return PlanReportKind::Plan;
}

} // namespace

bool mayWritePlanReport(int command)
{
    return CPlanReports::MayWrite(KindOf(command));
}

void writePlanReport(CProjMgmtApp& app, int command, const std::function<void()>& commitPlan)
{
    const PlanReportKind kind = KindOf(command);
    PlanReportData data = PlanReportData::FromOpenProject();
    if (!CPlanReports::Prepare(kind, data, commitPlan))
        return;
    const QString path
        = SaveFileDialog::Ask(app.mainFrame(), QString(), CPlanReports::DefaultFileName(kind, data.projectId),
            QStringLiteral("HTML Document (*.htm)"), QStringLiteral(".htm"));
    if (path.isEmpty())
        return;
    CPlanReports::Save(kind, path, data);
}

void registerExchangeCommands(CProjMgmtApp& app)
{
    app.AddFrameCommand(WindowCommand{
        cmd::kExportPlanToExcel, QString(), ExchangeRights::MayExportPlan, [&app] { ExportPlan(app); } });
    app.AddFrameCommand(
        WindowCommand{ cmd::kImportFromExcel, QString(),
            [] { return ExchangeRights::MayImportPlan() && !CWorkbookReading::Busy(); }, [&app] { ImportPlan(app); } });
}

} // namespace dravik
