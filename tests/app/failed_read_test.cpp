// A read of a shared record that fails (a stalled server the user gives up on, one past the link's
// deadline, one that refuses, one that drops the connection) is never taken for an empty record:
// the window or command says by name what it could not read, and once the server answers again
// nothing it offers writes the record, which stays byte for byte as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/model/plan_read_rule.h"
#include "core/model/project_info_record.h"
#include "core/model/user_rights_record.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_wait_notice.h"
#include "core/session.h"
#include "exchange/exchange_commands.h"
#include "exchange/plan_reports.h"
#include "gantt/gantt_child_frame.h"
#include "gantt/gantt_doc.h"
#include "mail/mailing_options.h"
#include "plan/plan_grid_model.h"
#include "plan/proj_mgmt_view.h"
#include "planstore/plan_save.h"
#include "platform/registry/registry.h"
#include "projectinfo/add_phase_dlg.h"
#include "projectinfo/phases_dlg.h"
#include "projectinfo/project_info_dlg.h"
#include "plan/plan_commands.h"
#include "resources/resource_commands.h"
#include "resources/resource_grid.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_prop_sheet.h"
#include "resources/resource_loading.h"
#include "resources/resource_save.h"
#include "resources/resource_view.h"
#include "resources/server_resource_access.h"
#include "risks/risk_database_editor.h"
#include "risks/risks_occurred.h"
#include "serverapi/wire/link_settings.h"
#include "settings/privileges_store.h"
#include "tasklist/task_list_commands.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/main_frame.h"
#include "shell/save_file_dialog.h"
#include "shell/toolbar_choices.h"
#include "tests/app/program_fixture.h"
#include "tests/support/fake_server.h"
#include "tests/support/plan_invariants.h"
#include "tests/support/scripted_wait_notice.h"
#include "tests/support/silent_server.h"

namespace {

using namespace dravik;

// A loopback port nothing listens on: a connect there is refused.
int refusingPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// How the server fails while the window reads: the session's port points at it until the guard goes.
struct Failure {
    const char* name;
    std::function<std::shared_ptr<void>()> start;
};

std::shared_ptr<void> pointSessionAt(int port, std::shared_ptr<void> keep)
{
    const int previous = session().serverPort;
    session().serverPort = port;
    return std::shared_ptr<void>(nullptr, [previous, keep](void*) { session().serverPort = previous; });
}

const Failure kFailures[] = {
    { "StalledThenCancelled",
        [] {
            auto server = std::make_shared<testsupport::SilentServer>();
            auto notice = std::make_shared<testsupport::ScriptedWaitNotice>(true);
            auto scope = std::make_shared<ServerWaitNoticeScope>(*notice);
            const int port = server->port();
            return pointSessionAt(port,
                std::make_shared<std::tuple<decltype(server), decltype(notice), decltype(scope)>>(
                    server, notice, scope));
        } },
    { "PastTheDeadline",
        [] {
            registry::Registry::setInt(registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", 300);
            auto server = std::make_shared<testsupport::SilentServer>();
            const int port = server->port();
            auto restore = std::shared_ptr<void>(nullptr, [](void*) {
                registry::Registry::setInt(
                    registry::Root::CurrentUser, ombrix::LinkSettings::kKey, "IoTimeoutMs", 60'000);
            });
            return pointSessionAt(
                port, std::make_shared<std::pair<decltype(server), decltype(restore)>>(server, restore));
        } },
    { "Refusing", [] { return pointSessionAt(refusingPort(), nullptr); } },
    { "ResettingTheConnection",
        [] {
            std::vector<testsupport::Script> scripts;
            for (int i = 0; i < 8; ++i)
                scripts.push_back(testsupport::Script().expect(6).close());
            auto server = std::make_shared<testsupport::FakeServer>(std::move(scripts));
            return pointSessionAt(server->port(), server);
        } },
};

// One window or command that reads a shared record and could write it back: open reads (with the
// server failing) and hands back what the user could do to write once the server answers again.
struct Pair {
    const char* name;
    const char* what; // the record as the window names it
    std::function<std::function<void()>()> open;
};

ResourceSave::Context saveContext()
{
    return { session().project, session().userId, session().userRole, openProject().userRights() };
}

const Pair kPairs[] = {
    { "ResourceList", "resource list",
        [] {
            auto book = std::make_shared<ResourceBook>(ResourceLoading::fromServer(session().userRole));
            EXPECT_TRUE(book->readFailure.has_value());
            return [book] {
                ServerResourceAccess server(session());
                EXPECT_EQ(ResourceSave(server).run(*book, saveContext()), ResourceSave::Outcome::Refused);
            };
        } },
    { "Calendar", "calendar",
        [] {
            auto text = std::make_shared<QString>();
            const auto loaded = CalendarStore::load(*text, session());
            EXPECT_NE(loaded, CalendarStore::LoadOutcome::Loaded);
            return [text, loaded] {
                EXPECT_NE(CalendarStore::save(*text, QString(), loaded, openProject(), session()),
                    CalendarStore::SaveOutcome::Saved);
            };
        } },
    { "RiskDatabase", "risk database",
        [] {
            auto editor = std::make_shared<RiskDatabaseEditor>();
            EXPECT_FALSE(editor->load());
            return [editor] { EXPECT_FALSE(editor->save()); };
        } },
    { "RisksOccurred", "risk database",
        [] {
            auto occurred = std::make_shared<RisksOccurred>();
            EXPECT_FALSE(occurred->load());
            return [occurred] { occurred->finish({ 0 }); };
        } },
    { "PhasesAndDocuments", "phases and documents",
        [] {
            auto dlg = std::make_shared<CPhasesDlg>(openProject(), session());
            EXPECT_FALSE(dlg->load());
            return [dlg] {
                // Nothing is saved, nor entered: an entry made here could never be saved.
                const auto buttons = dlg->findChildren<QPushButton*>();
                for (QPushButton* b : buttons)
                    if (QStringList{ "Save", "Add Phase", "Modify", "Delete" }.contains(b->text()))
                        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
                int asked = 0;
                dlg->setRunPhaseDialog([&asked](CAddPhaseDlg&) { return ++asked > 0; });
                dlg->onAddPhase();
                EXPECT_EQ(asked, 0);
                EXPECT_FALSE(dlg->onSave());
            };
        } },
    { "ProjectInformation", "Project Information",
        [] {
            auto dlg = std::make_shared<CProjectInfoDlg>(openProject(), session());
            EXPECT_FALSE(dlg->load());
            return [] {};
        } },
    { "ProjectDetails", "project information",
        [] {
            GetProjectInfo();
            return [] {
                openProject().projectInfo().name = QStringLiteral("Renamed");
                EXPECT_FALSE(SaveProjectInfo());
            };
        } },
    { "Privileges", "privileges",
        [] {
            LoadUserRights();
            return [] {
                UserRights rights = openProject().userRights();
                rights[0] = !rights[0];
                EXPECT_EQ(PrivilegesStore::write(rights), PrivilegesStore::Outcome::Failed);
            };
        } },
    { "MailingOptions", "mailing options",
        [] {
            auto form = std::make_shared<mail::MailingOptionsForm>();
            form->load(session().userRole);
            EXPECT_FALSE(form->setEnabled());
            return [form] { EXPECT_FALSE(form->set()); };
        } },
};

class FailedReadTest : public ::testing::TestWithParam<std::tuple<int, int>> { };

TEST_P(FailedReadTest, TheWindowSaysWhatItCouldNotReadAndWritesNothingBack)
{
    const Failure& failure = kFailures[std::get<0>(GetParam())];
    const Pair& pair = kPairs[std::get<1>(GetParam())];
    apptest::Program program;
    program.prompt.clear();
    std::vector<std::optional<ReservedTexts>> before;
    for (int record : { kCalendarRecord, kResourceRecord, kProjectInfoRecord, kRiskRecord, kPhaseRecord })
        before.push_back(ReservedRecordIo::read(record));

    std::function<void()> write;
    {
        const std::shared_ptr<void> failing = failure.start();
        write = pair.open();
    }
    // The server answers again: nothing the window offers writes what it did not read, and the
    // user has been told what could not be read.
    write();
    const QString told = program.prompt.texts().join(u'|');
    EXPECT_TRUE(told.contains(QLatin1String(pair.what))) << told.toStdString();

    std::vector<std::optional<ReservedTexts>> after;
    for (int record : { kCalendarRecord, kResourceRecord, kProjectInfoRecord, kRiskRecord, kPhaseRecord })
        after.push_back(ReservedRecordIo::read(record));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_TRUE(before[i] && after[i]);
        EXPECT_EQ(before[i]->rep, after[i]->rep) << i;
        EXPECT_EQ(before[i]->res, after[i]->res) << i;
        EXPECT_EQ(before[i]->ver, after[i]->ver) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReaderAndFailure, FailedReadTest,
    testing::Combine(testing::Range(0, int(std::size(kFailures))), testing::Range(0, int(std::size(kPairs)))),
    [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
        return std::string(kPairs[std::get<1>(info.param)].name) + "_" + kFailures[std::get<0>(info.param)].name;
    });

// The Resources window after a failed read offers Refresh, which reads again once the server answers;
// Commit, and any entry in the grid, come only with a list read in full.
TEST(ResourcesAfterAFailedRead, RefreshReadsAgainAndOnlyThenOffersCommit)
{
    apptest::Program program;
    {
        testsupport::ScriptedWaitNotice notice;
        const ServerWaitNoticeScope noticeScope(notice);
        program.standin().pause();
        ASSERT_TRUE(program.choose(cmd::kViewResourceList));
        program.standin().resume();
    }
    // As the window's lines and buttons stand, without the fixture's own update.
    const auto enabled = [&program](int id) { return program.frame().commandAction(id)->isEnabled(); };
    auto* resources = program.frame().findChild<CResourceView*>();
    ASSERT_NE(resources, nullptr);
    EXPECT_FALSE(resources->readOk());
    EXPECT_TRUE(resources->model()->book().records.isEmpty());
    EXPECT_FALSE(resources->grid()->isEditable());
    int sheets = 0;
    resources->grid()->m_runSheet = [&sheets](CResourcePropSheet&) {
        ++sheets;
        return int(QDialog::Rejected);
    };
    resources->grid()->EditResource(QChar(u'x'));
    EXPECT_EQ(sheets, 0);
    EXPECT_FALSE(enabled(cmd::kCommit));
    EXPECT_FALSE(enabled(rescmd::kImportResources));
    EXPECT_FALSE(enabled(rescmd::kExportResources));
    ASSERT_TRUE(enabled(cmd::kRefresh));
    // The toolbar's button, pressed.
    program.frame().commandAction(cmd::kRefresh)->trigger();
    apptest::Program::settle();

    EXPECT_TRUE(resources->readOk());
    EXPECT_FALSE(resources->model()->book().records.isEmpty());
    EXPECT_TRUE(resources->grid()->isEditable());
    EXPECT_TRUE(enabled(cmd::kCommit));
    EXPECT_TRUE(enabled(rescmd::kImportResources));
    EXPECT_TRUE(enabled(rescmd::kExportResources));
    // Read in full, the list is the window's own: Refresh is offered no more.
    EXPECT_FALSE(enabled(cmd::kRefresh));
}

// A plan window whose load failed holds an empty list, not the plan: it offers nothing that edits or
// saves it, so that a task typed into it can never write the server's plan again under it. Opened
// again once the server answers, the window reads the plan and offers them all.
TEST(PlanAfterAFailedLoad, NothingEditsOrSavesThePlanUntilItIsRead)
{
    apptest::Program program;
    QList<TaskListRecord> stored;
    int count = 0;
    ASSERT_TRUE(CServerCall().ListReports(stored, count));
    ASSERT_TRUE(program.frame().CloseProjMgmtView());
    apptest::Program::settle();
    {
        testsupport::ScriptedWaitNotice notice;
        const ServerWaitNoticeScope noticeScope(notice);
        program.standin().pause();
        ASSERT_TRUE(program.choose(cmd::kViewPlanTasks));
        program.standin().resume();
    }
    const auto enabled = [&program](int id) { return program.frame().commandAction(id)->isEnabled(); };
    auto* plan = program.frame().findChild<CProjMgmtView*>();
    ASSERT_NE(plan, nullptr);
    EXPECT_TRUE(openProject().taskList().isEmpty());
    EXPECT_TRUE(openProject().planUnread());
    for (int id :
        { cmd::kFileSave, cmd::kCommit, plancmd::kUpdateDatesFromCalendar, plancmd::kUpdateCostFromResources })
        EXPECT_FALSE(enabled(id)) << id;
    // The grid's new row takes no typing.
    plan->model()->appendRow();
    const QModelIndex cell = plan->model()->index(0, CPlanGridModel::kStart);
    EXPECT_FALSE(plan->model()->flags(cell) & Qt::ItemIsEditable);
    // A save asked for all the same (as closing a modified window asks) writes nothing.
    program.prompt.clear();
    EXPECT_EQ(plan->CommitPlan(), PlanSave::Outcome::Refused);
    EXPECT_EQ(program.prompt.texts(), QStringList{ PlanReadRule::kRefusal.arg(PlanReadRule::kSaved) });
    QList<TaskListRecord> after;
    ASSERT_TRUE(CServerCall().ListReports(after, count));
    EXPECT_EQ(after, stored);

    ASSERT_TRUE(program.frame().CloseProjMgmtView());
    apptest::Program::settle();
    ASSERT_TRUE(program.choose(cmd::kViewPlanTasks));
    EXPECT_FALSE(openProject().planUnread());
    EXPECT_FALSE(openProject().taskList().isEmpty());
    EXPECT_TRUE(enabled(cmd::kFileSave));
    EXPECT_TRUE(enabled(cmd::kCommit));
    EXPECT_EQ(testsupport::planInvariantFaults(), std::vector<std::string>{});
}

// Every command that writes the plan somewhere, in the window that offers it.
struct PlanWriter {
    const char* name;
    int window; // the View command of that window
    int id;
};

const PlanWriter kPlanWriters[] = {
    { "SaveSummaryHtml", cmd::kViewPlanTasks, cmd::kSaveSummaryHtml },
    { "SavePlanHtml", cmd::kViewPlanTasks, cmd::kSavePlanHtml },
    { "Save", cmd::kViewPlanTasks, cmd::kFileSave },
    { "Commit", cmd::kViewPlanTasks, cmd::kCommit },
    { "SaveAsVersion", cmd::kViewPlanTasks, cmd::kFileSaveAs },
    { "OpenVersion", cmd::kViewPlanTasks, cmd::kFileOpen },
    { "Print", cmd::kViewPlanTasks, cmd::kFilePrint },
    { "PrintPreview", cmd::kViewPlanTasks, cmd::kFilePrintPreview },
    { "ExportToExcel", cmd::kViewPlanTasks, exchangecmd::kExportPlanToExcel },
    { "GanttPrint", cmd::kViewGantt, cmd::kFilePrint },
    { "GanttPrintPreview", cmd::kViewGantt, cmd::kFilePrintPreview },
    { "MyTasksHtml", cmd::kViewTaskList, tlcmd::kSaveMyTasksHtml },
};

void PrintTo(const PlanWriter& writer, std::ostream* os)
{
    *os << writer.name;
}

// Leaves the window of the View command active over a plan whose last load failed: the server stops
// answering while the plan is read and the user gives up on the wait. The Gantt chart, which reads
// the plan only as it opens, was open before the plan window's load failed.
void openOverAFailedLoad(apptest::Program& program, int window)
{
    if (window == cmd::kViewGantt)
        ASSERT_TRUE(program.choose(cmd::kViewGantt));
    ASSERT_TRUE(program.frame().CloseProjMgmtView());
    apptest::Program::settle();
    {
        testsupport::ScriptedWaitNotice notice;
        const ServerWaitNoticeScope noticeScope(notice);
        program.standin().pause();
        ASSERT_TRUE(program.choose(window == cmd::kViewGantt ? cmd::kViewPlanTasks : window));
        program.standin().resume();
    }
    if (window == cmd::kViewGantt)
        ASSERT_TRUE(program.choose(cmd::kViewGantt));
    ASSERT_TRUE(openProject().planUnread());
}

// Runs a command as a shortcut or another window would reach it: its handler, without its line's
// enabling.
void runAnyway(apptest::Program& program, int id)
{
    if (const CommandRow* row = program.commands().handler(id); row && row->run) {
        row->run();
        return;
    }
    CChildFrame* active = program.frame().activeChildFrame();
    ASSERT_NE(active, nullptr);
    for (const WindowCommand& command : active->windowCommands())
        if (command.id == id && command.run) {
            command.run();
            return;
        }
    ADD_FAILURE() << "nothing runs command " << id;
}

// Closes every dialog that comes up while it lives, and counts them: a file chooser, a print dialog,
// a preview or a version dialog is the way on to writing the plan.
class DialogCount {
public:
    DialogCount()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++m_count;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start();
    }
    int count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};

class PlanWritersAfterAFailedLoad : public ::testing::TestWithParam<PlanWriter> { };

// After a load that could not read the plan, each command that writes it somewhere is greyed; run all
// the same it says why and writes nothing: no file is asked for, no dialog comes up, the server's plan
// stays as it was. A load that reads the plan offers it again.
TEST_P(PlanWritersAfterAFailedLoad, AreOfferedOnlyOverAPlanThatWasRead)
{
    const PlanWriter& writer = GetParam();
    apptest::Program program;
    QList<TaskListRecord> stored;
    int count = 0;
    ASSERT_TRUE(CServerCall().ListReports(stored, count));
    openOverAFailedLoad(program, writer.window);
    if (HasFatalFailure())
        return;
    const auto offered = [&program](int id) {
        program.frame().updateCommandUi();
        return program.frame().commandAction(id)->isEnabled();
    };
    EXPECT_FALSE(offered(writer.id));

    program.prompt.clear();
    int asked = 0;
    const SaveFileDialog::Chooser chooser
        = SaveFileDialog::setChooser([&asked](QWidget*, const QString&, const QString&, const QString&) {
              ++asked;
              return QString();
          });
    {
        DialogCount dialogs;
        runAnyway(program, writer.id);
        apptest::Program::settle();
        EXPECT_EQ(dialogs.count(), 0);
    }
    SaveFileDialog::setChooser(chooser);
    EXPECT_EQ(asked, 0);
    const QStringList told = program.prompt.texts();
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.front().startsWith(QLatin1String("The plan could not be read from the server, so it cannot be")))
        << told.front().toStdString();
    QList<TaskListRecord> after;
    ASSERT_TRUE(CServerCall().ListReports(after, count));
    EXPECT_EQ(after, stored);

    program.frame().LoadProjectPlan();
    ASSERT_FALSE(openProject().planUnread());
    EXPECT_TRUE(offered(writer.id));
}

INSTANTIATE_TEST_SUITE_P(EveryPlanWriter, PlanWritersAfterAFailedLoad, testing::ValuesIn(kPlanWriters),
    [](const testing::TestParamInfo<PlanWriter>& info) { return std::string(info.param.name); });

// Every report and window made from the project's resources, with the server stopped after the
// windows opened: each says that the resource list could not be read, and writes or shows nothing
// made from it (no report is asked a file for, no graph opens, the chart's member box keeps the
// members it had).
TEST(ResourceReportsAfterAFailedRead, EachSaysTheResourceListCouldNotBeRead)
{
    apptest::Program program;
    ASSERT_TRUE(program.choose(cmd::kViewGantt));
    auto* ganttFrame = program.frame().findChild<CGanttChildFrame*>();
    ASSERT_NE(ganttFrame, nullptr);
    auto* gantt = qobject_cast<CGanttDoc*>(ganttFrame->document());
    ASSERT_NE(gantt, nullptr);
    const QComboBox* members = program.frame().ganttResourceBox();
    ASSERT_NE(members, nullptr);
    const int membersBefore = members->count();
    ASSERT_GT(membersBefore, 1);
    ASSERT_TRUE(program.choose(cmd::kViewResourceList));
    auto* resources = program.frame().findChild<CResourceView*>();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(resources->readOk());
    program.prompt.clear();

    const QString unread = QStringLiteral("The resource list could not be read from the Quorvex Server");
    const auto toldOnce = [&] {
        const QStringList told = program.prompt.texts();
        program.prompt.clear();
        return told.size() == 1 && told.front().startsWith(unread);
    };
    {
        testsupport::ScriptedWaitNotice notice;
        const ServerWaitNoticeScope noticeScope(notice);
        program.standin().pause();
        for (const PlanReportKind kind : { PlanReportKind::Resources, PlanReportKind::Summary }) {
            PlanReportData data = PlanReportData::fromOpenProject(session(), openProject());
            EXPECT_FALSE(CPlanReports::prepare(kind, data, openProject(), nullptr));
            EXPECT_TRUE(toldOnce()) << int(kind);
        }
        resources->onSaveAsHtml();
        EXPECT_TRUE(toldOnce());
        gantt->onActivated();
        EXPECT_TRUE(toldOnce());
        EXPECT_EQ(members->count(), membersBefore);
        // Told once until a read works again.
        gantt->onActivated();
        EXPECT_TRUE(program.prompt.texts().isEmpty());
        program.standin().resume();
    }
    {
        testsupport::ScriptedWaitNotice notice;
        const ServerWaitNoticeScope noticeScope(notice);
        program.standin().pause();
        program.choose(cmd::kViewUsageGraphs);
        program.standin().resume();
        EXPECT_TRUE(program.prompt.texts().join(u'|').contains(unread))
            << program.prompt.texts().join(u'|').toStdString();
    }
}

} // namespace
