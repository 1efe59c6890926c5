/*
 * Puts the plan's workbook export and import into the main frame's menu and writes the plan
 * window's HTML reports. Each command row carries a condition and an action, which read session
 * and project through the shared window context when called. The import action only fills the
 * hooks; CImportCommand::run sets their order, from closing the plan window to opening it again.
 */
#include "exchange/exchange_registration.h"

#include "core/model/plan_read_rule.h"
#include "core/prompt.h"
#include "core/session.h"
#include "exchange/exchange_commands.h"
#include "exchange/exchange_rights.h"
#include "exchange/import_command.h"
#include "exchange/import_xl_dlg.h"
#include "exchange/plan_export.h"
#include "exchange/plan_import.h"
#include "exchange/plan_export_run.h"
#include "exchange/workbook_reading.h"
#include "exchange/plan_report_run.h"
#include "exchange/plan_reports.h"
#include "planstore/imported_task_costs.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/plan_window.h"
#include "shell/proj_mgmt_app.h"
#include "shell/save_file_dialog.h"
#include "shell/window_context.h"

#include <QFileDialog>

namespace dravik {

namespace {

void exportPlan(const WindowContext& context)
{
    if (PlanReadRule::refuses(context.project(), PlanReadRule::kExported))
        return;
    const QString path
        = SaveFileDialog::ask(context.dialogParent(), QString(), context.session().project + QStringLiteral(".xlsx"),
            QStringLiteral("Microsoft Excel Worksheet(*.xlsx)"), QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    // The two-argument arg fills both places in one pass, so a path that itself contains "%2" is
    // left as it is.
    if (CPlanExportRun(context.dialogParent(), path).run(context.taskList(), &error) == CPlanExportRun::Outcome::Failed)
        showMessage(QStringLiteral("The plan could not be written to %1: %2.").arg(path, error), PromptIcon::Error);
}

void importPlan(const WindowContext& context, const std::shared_ptr<PlanWindow>& planWindow)
{
    // The program's windows answer while a workbook is read, so the command can arrive again; a
    // second import is not begun.
    if (CWorkbookReading::busy())
        return;
    CImportCommand::Hooks hooks;
    if (planWindow)
        hooks.closePlanWindow = [planWindow] { return planWindow->close(); };
    hooks.chooseWorkbook = [&context] {
        return QFileDialog::getOpenFileName(context.dialogParent(), QString(), QString(),
            QStringLiteral("Microsoft Excel Worksheet(*.xlsx *.xls)"), nullptr, QFileDialog::DontUseNativeDialog);
    };
    hooks.runDialog = [&context](const QString& path) {
        // The program's windows answer while the workbook is read: the plan imported into must
        // still be the one open when the command began.
        const QString project = context.session().project;
        CImportXLDlg dlg(path, context.dialogParent());
        // Tested left to right, so project and rights count as they stand after the load. When one
        // test fails the dialog is not shown, yet run still opens the plan window again.
        if (dlg.loadWorkbook() && context.session().project == project
            && ExchangeRights::mayImportPlan(context.session(), context.project())) {
            dlg.OnInitDialog();
            // The tasks numbered above the plan's highest are the import's: once written, their days
            // are shared out by the cost rule and the plan saved with their owners' lines.
            int highest = 0;
            // Taken before the dialog can add tasks. With 40 here and 43 afterwards, settle gets
            // 40 and tasks 41 to 43 count as imported; without both numbers nothing is settled.
            const bool numbered = CPlanImport::highestTaskNumber(highest);
            dlg.exec();
            int now = 0;
            if (numbered && CPlanImport::highestTaskNumber(now) && now > highest)
                ImportedTaskCosts::settle(context.project(), context.session(), highest);
        }
    };
    // run calls this hook untested, and an empty std::function would throw, so it is set even
    // without a plan window and tests inside.
    hooks.openPlan = [planWindow] {
        if (planWindow)
            planWindow->open();
    };
    CImportCommand::run(hooks);
}

PlanReportKind kindOf(int command)
{
    if (command == cmd::kSaveResourcesHtml)
        return PlanReportKind::Resources;
    if (command == cmd::kSaveSummaryHtml)
        return PlanReportKind::Summary;
    // Every other command counts as the plan report, so callers must pass only Save as HTML
    // commands.
    return PlanReportKind::Plan;
}

} // namespace

bool mayWritePlanReport(const Session& session, const COpenProject& project, int command)
{
    const PlanReportKind kind = kindOf(command);
    // A report that shows no plan needs only the right; one that does also needs the plan to have
    // been read.
    return CPlanReports::mayWrite(kind, session, project)
        && (!CPlanReports::showsPlan(kind) || PlanReadRule::isRead(project));
}

void writePlanReport(
    QWidget* parent, const Session& session, COpenProject& project, int command, const std::function<void()>& savePlan)
{
    const PlanReportKind kind = kindOf(command);
    if (!CPlanReports::mayWrite(kind, session, project))
        return;
    // Built first because both the preparation and the suggested file name take from it. When
    // prepare gives false, no file name is asked for.
    PlanReportData data = PlanReportData::fromOpenProject(session, project);
    if (!CPlanReports::prepare(kind, data, project, savePlan))
        return;
    const QString path = SaveFileDialog::ask(parent, QString(), CPlanReports::defaultFileName(kind, data.projectId),
        QStringLiteral("HTML Document (*.htm)"), QStringLiteral(".htm"));
    if (path.isEmpty())
        return;
    CPlanReportRun(parent, path).run(kind, data);
}

void registerExchangeCommands(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<PlanWindow> planWindow)
{
    // The lambdas hold context by reference, so it must outlive the commands; the import's action
    // shares ownership of planWindow.
    const CommandRow rows[] = {
        { { 4090, exchangecmd::kExportPlanToExcel, "&Options/&Data Exchange", "Export To &Excel...", FrameRule::Project,
              FrameRoute::Folder },
            [&context] {
                return ExchangeRights::mayExportPlan(context.session()) && PlanReadRule::isRead(context.project());
            },
            [&context] { exportPlan(context); } },
        { { 4100, exchangecmd::kImportFromExcel, "&Options/&Data Exchange", "Import from &Xl...",
              FrameRule::ProjectLeaderOrAbove, FrameRoute::Folder },
            [&context] {
                return ExchangeRights::mayImportPlan(context.session(), context.project()) && !CWorkbookReading::busy();
            },
            [&context, planWindow] { importPlan(context, planWindow); } },
    };
    app.addCommands(rows);
}

} // namespace dravik
