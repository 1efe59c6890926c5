// The resource window against the stand-in's demo project, through the registered module: a person
// added with two cost periods is saved, gets an account under their name, and is there with both
// periods when the window is opened again; an untouched list is saved as it was read, and the
// plan's costs do not change with it; the resource files are exchanged from Options > Data Exchange,
// asking before a file is replaced.
#include "core/text/code_page_check.h"
#include "core/html/html_page.h"
#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/model/resource_cost.h"
#include "core/files/save_file_name.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/model/schedule_upkeep.h"
#include "resources/cost_page.h"
#include "resources/cost_period_table.h"
#include "resources/information_page.h"
#include "resources/resource_commands.h"
#include "resources/resource_grid.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_list_page.h"
#include "resources/resource_prop_sheet.h"
#include "resources/resource_template.h"
#include "resources/resource_view.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "planstore/plan_loader.h"
#include "shell/proj_mgmt_app.h"
#include "shell/save_file_dialog.h"
#include "shell/view_kind.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

#include "resources_app.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace dravik {
namespace {

class ResourcesOnStandin : public standintest::DemoProjectTest, private restest::WithApp {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        logInToDemo(Session::kAdministrator);
        GetProjectInfo();
    }
    // Opens the resource window the way the main frame does.
    CResourceView* open()
    {
        CDocTemplate* docTemplate = m_app.docTemplate(kViewResourceList);
        EXPECT_TRUE(docTemplate);
        EXPECT_TRUE(docTemplate->openDocument(&m_area, kViewResourceList));
        return docTemplate->findView<CResourceView>();
    }

    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    CProjMgmtApp m_app;
    QMdiArea m_area;
};

TEST_F(ResourcesOnStandin, APersonWithTwoCostPeriodsIsSavedAndShownAgain)
{
    registerResourceTemplate(m_app, m_app.windowContext());

    CResourceView* view = open();
    ASSERT_TRUE(view);
    const int stored = view->model()->book().lastFilledRow() + 1;
    ASSERT_GT(stored, 0) << "the demo project keeps a resource list";
    const QDate start = g_projectInfo.start.date();
    const QDate end = g_projectInfo.end.date();
    ASSERT_TRUE(start.isValid() && start < end);
    const QDate split = start.addDays(10);

    view->grid()->m_runSheet = [&](CResourcePropSheet& sheet) {
        sheet.informationPage()->idEdit()->setText("rae");
        sheet.informationPage()->nameEdit()->setText("Rae Quill");
        sheet.informationPage()->emailEdit()->setText("rae@example.org");
        sheet.informationPage()->costEdit()->setText("100");
        CCostPage* cost = sheet.showCostPage();
        cost->sameBox()->click();
        cost->table()->setEnd(0, split);
        cost->table()->setRate(1, "120");
        sheet.accept();
        return sheet.result();
    };
    view->grid()->setCurrentIndex(view->model()->index(stored, 0));
    view->grid()->EditResource();
    ASSERT_TRUE(view->document()->isModified());
    ASSERT_TRUE(view->save()) << m_prompt.texts().join('|').toStdString();
    EXPECT_FALSE(view->document()->isModified());
    view->document()->onCloseDocument();

    // A new account gets no full name: the person's name is the resource list's.
    QList<UserRecord> users;
    int count = 0;
    ASSERT_TRUE(CServerCall().ListUsers(users, count));
    const auto rae = std::find_if(users.begin(), users.end(), [](const UserRecord& u) { return u.userId == "rae"; });
    ASSERT_NE(rae, users.end());
    EXPECT_EQ(rae->realName, QString());
    EXPECT_EQ(rae->status, 3);

    CResourceView* again = open();
    ASSERT_TRUE(again);
    const ResourceBook& book = again->model()->book();
    EXPECT_EQ(
        book.rows[stored], (ResourceRow{ "rae", "Rae Quill", "Team Member", "1 u/d", "100 /d", "rae@example.org" }));
    EXPECT_TRUE(book.isSaved("rae"));
    ASSERT_GE(book.recordIndex("rae"), 0);
    EXPECT_TRUE(book.records[book.recordIndex("rae")].costVaries);
    ASSERT_GE(book.costTableIndex("rae"), 0);
    const QList<RatePeriod>& periods = book.costTables[book.costTableIndex("rae")].periods;
    ASSERT_EQ(periods.size(), 2);
    // The sheet stores its rows last first and the reader turns them round again.
    EXPECT_EQ(periods[0].from.date(), start);
    EXPECT_EQ(periods[0].to.date(), split);
    EXPECT_EQ(periods[0].rate, 100.0);
    EXPECT_EQ(periods[1].from.date(), split.addDays(1));
    EXPECT_EQ(periods[1].to.date(), end);
    EXPECT_EQ(periods[1].rate, 120.0);
    again->document()->onCloseDocument();
}

// What Update Project Cost from Resources gives each task of the stored plan: its cost and the
// amount of each of its assignments.
QStringList updatedProjectCost()
{
    PlanLoader(dravik::openProject()).load();
    EXPECT_GT(g_taskList.count(), 0);
    const std::optional<QList<ResourceRateRecord>> rates = readResourceRates();
    EXPECT_TRUE(rates && !rates->isEmpty());
    if (!rates)
        return {};
    CScheduleUpkeep(g_taskList, g_workCalendar)
        .updateCostFromResources(ResourceCosts(*rates, g_taskList, g_workCalendar), {});
    QStringList costs;
    for (const CTaskRecord& t : g_taskList) {
        QString line = t.m_strName + u' ' + t.m_strCost;
        for (const TaskResourceAssignment& a : t.m_assignments)
            line += u' ' + a.m_strResourceId + u'=' + QString::number(a.m_dCost, 'f', 3);
        costs.append(line);
    }
    return costs;
}

// Every account of the project as the server holds it, one line each: id, full name, status, e-mail.
std::string accounts()
{
    QList<UserRecord> users;
    int count = 0;
    EXPECT_TRUE(CServerCall().ListUsers(users, count));
    QStringList lines;
    for (const UserRecord& u : users)
        lines.append(QStringLiteral("%1|%2|%3|%4").arg(u.userId, u.realName).arg(u.status).arg(u.eMail));
    lines.sort();
    return lines.join(u'\n').toStdString() + '\n';
}

TEST_F(ResourcesOnStandin, AnUntouchedListIsSavedAsReadAndTheProjectCostStaysTheSame)
{
    registerResourceTemplate(m_app, m_app.windowContext());
    const QStringList costsBefore = updatedProjectCost();
    const std::optional<ReservedTexts> demo = ReservedRecordIo::read(kResourceRecord);
    ASSERT_TRUE(demo);
    ASSERT_TRUE(demo->res.contains(QStringLiteral("<res_name>"))) << "the demo has resources whose cost varies";
    // The demo lists an owner's account as a team member's resource: the row does not say what the
    // account holds, and an untouched row must not make it so.
    const std::string accountsBefore = accounts();
    ASSERT_NE(accountsBefore.find("erin|Erin Evans|2|erin@example.com\n"), std::string::npos);
    ASSERT_TRUE(demo->rep.contains(QStringLiteral("<h,erin,Erin Evans,Team Member,")));

    for (int save = 1; save <= 2; ++save) {
        CResourceView* view = open();
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->save()) << m_prompt.texts().join('|').toStdString();
        view->document()->onCloseDocument();
        const std::optional<ReservedTexts> saved = ReservedRecordIo::read(kResourceRecord);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->res, demo->res) << "save " << save;
        EXPECT_EQ(saved->rep, demo->rep) << "save " << save;
        EXPECT_EQ(accounts(), accountsBefore) << "save " << save;
    }
    EXPECT_EQ(updatedProjectCost(), costsBefore);
}

// A new rate for one resource stores that resource's line alone anew and leaves every account,
// its full name and status included, as it was.
TEST_F(ResourcesOnStandin, OneResourcesNewRateIsStoredAloneAndNoAccountChanges)
{
    registerResourceTemplate(m_app, m_app.windowContext());
    const std::optional<ReservedTexts> demo = ReservedRecordIo::read(kResourceRecord);
    ASSERT_TRUE(demo);
    const std::string accountsBefore = accounts();

    CResourceView* view = open();
    ASSERT_TRUE(view);
    const QList<ResourceRow>& rows = view->model()->book().rows;
    const auto erin = std::find_if(rows.begin(), rows.end(), [](const ResourceRow& r) { return r.id == "erin"; });
    ASSERT_NE(erin, rows.end());
    ResourceRow edited = *erin;
    ASSERT_NE(edited.cost, QStringLiteral("300.000 /d"));
    const QString oldLine = QStringLiteral("<h,erin,Erin Evans,Team Member,1 u/d,%1,").arg(edited.cost);
    edited.cost = QStringLiteral("300.000 /d");
    view->model()->setRow(int(erin - rows.begin()), edited);
    ASSERT_TRUE(view->save()) << m_prompt.texts().join('|').toStdString();
    view->document()->onCloseDocument();

    const std::optional<ReservedTexts> saved = ReservedRecordIo::read(kResourceRecord);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(demo->rep.contains(oldLine));
    QString expected = demo->rep;
    expected.replace(oldLine, QStringLiteral("<h,erin,Erin Evans,Team Member,1 u/d,300.000 /d,"));
    EXPECT_EQ(saved->rep, expected);
    EXPECT_EQ(saved->res, demo->res);
    EXPECT_EQ(accounts(), accountsBefore);
}

// A project without a resource list shows its users typed by their status; saved as shown and
// opened again, each user's type, and the account behind it, are what they were, and a second save
// stores the list byte for byte as the first.
TEST_F(ResourcesOnStandin, EachUserStatusRoundTripsThroughTheListItIsShownIn)
{
    registerResourceTemplate(m_app, m_app.windowContext());
    int added = 0;
    ASSERT_TRUE(CServerCall().AddUser(
        QStringLiteral("rita"), QStringLiteral("Rita Reed"), 1, QStringLiteral("rita@example.com"), "pw1x", added));
    ASSERT_EQ(ReservedRecordIo::write(kResourceRecord, QString(), QString(), QString(), ReservedRecordIo::kRep), -406);
    const std::string accountsBefore = accounts();

    const struct {
        const char* id;
        const char* type;
        const char* account;
    } cases[] = { { "rita", "Reviewer", "rita|Rita Reed|1|rita@example.com" },
        { "erin", "Owner", "erin|Erin Evans|2|erin@example.com" },
        { "bob", "Team Member", "bob|Bob Baker|3|bob@example.com" },
        { "carol", "Project Leader", "carol|Carol Chen|8|carol@example.com" },
        { "alice", "Project Manager", "alice|Alice Archer|9|alice@example.com" } };
    for (const auto& c : cases)
        ASSERT_NE(accountsBefore.find(std::string(c.account) + '\n'), std::string::npos) << c.account;
    QString firstSaved;
    for (int save = 1; save <= 2; ++save) {
        CResourceView* view = open();
        ASSERT_TRUE(view);
        const QList<ResourceRow>& rows = view->model()->book().rows;
        for (const auto& c : cases) {
            const auto row
                = std::find_if(rows.begin(), rows.end(), [&c](const ResourceRow& r) { return r.id == c.id; });
            ASSERT_NE(row, rows.end()) << c.id;
            EXPECT_EQ(row->type, QString::fromLatin1(c.type)) << c.id << " save " << save;
        }
        ASSERT_TRUE(view->save()) << m_prompt.texts().join('|').toStdString();
        view->document()->onCloseDocument();
        EXPECT_EQ(accounts(), accountsBefore) << "save " << save;
        const std::optional<ReservedTexts> saved = ReservedRecordIo::read(kResourceRecord);
        ASSERT_TRUE(saved);
        if (save == 1)
            firstSaved = saved->rep;
        EXPECT_EQ(saved->rep, firstSaved);
    }
    EXPECT_TRUE(firstSaved.contains(QStringLiteral("<o,erin,Erin Evans,Owner,")));
}

// The submenu of the frame's menu bar reached by these item texts.
QMenu* menuAt(QMenuBar* bar, const QStringList& path)
{
    QList<QAction*> actions = bar->actions();
    QMenu* menu = nullptr;
    for (const QString& text : path) {
        menu = nullptr;
        for (QAction* a : actions)
            if (a->menu() && a->text() == text)
                menu = a->menu();
        if (!menu)
            return nullptr;
        actions = menu->actions();
    }
    return menu;
}

TEST_F(ResourcesOnStandin, ResourceFilesAreExchangedFromTheDataExchangeMenuAskingBeforeAFileIsReplaced)
{
    registerResourceTemplate(m_app, m_app.windowContext());
    CMainFrame frame(m_app);
    ASSERT_TRUE(frame.OnCreate());
    frame.onViewResourceList();
    frame.updateCommandUi();

    QMenu* exchange = menuAt(frame.menuBar(), { QStringLiteral("&Options"), QStringLiteral("&Data Exchange") });
    ASSERT_TRUE(exchange);
    QStringList items;
    for (QAction* a : exchange->actions())
        items.append(a->text());
    EXPECT_EQ(items.mid(items.indexOf(QStringLiteral("Export &Calendar...")) + 1),
        (QStringList{ QStringLiteral("Import &Resources..."), QStringLiteral("Export Res&ources...") }));
    QAction* exportResources = frame.commandAction(rescmd::kExportResources);
    ASSERT_TRUE(exportResources);
    EXPECT_TRUE(exchange->actions().contains(exportResources));
    EXPECT_TRUE(exportResources->isEnabled());
    if (auto* resources = frame.menuBar()->findChild<QMenu*>(QStringLiteral("resourcesMenu"))) {
        EXPECT_FALSE(resources->actions().contains(exportResources)) << "no menu of their own";
    }

    // A resource file's name is used as typed; an existing file is replaced only on Yes.
    testsupport::TempDir dir;
    const QString typed = QString::fromStdString(dir.file("Demo").string());
    {
        QFile f(typed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    int asked = 0;
    const SaveFileDialog::Chooser previous = SaveFileDialog::setChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return ++asked % 2 == 1 ? typed : QString(); });
    const auto contents = [&typed] {
        QFile f(typed);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    m_prompt.answer(PromptAnswer::No);
    exportResources->trigger();
    EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(typed) });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(contents(), QByteArray("old"));

    m_prompt.answer(PromptAnswer::Yes);
    exportResources->trigger();
    SaveFileDialog::setChooser(previous);
    EXPECT_TRUE(contents().startsWith("<RE-SOURCE>\n"));
    m_app.closeAllDocuments();
}

// After Yes to losing characters, the grid shows the resource as the server keeps it, so the next
// save asks nothing; the window opened again shows the same.
TEST_F(ResourcesOnStandin, AfterYesTheGridShowsTheStoredNameAndTheNextSaveAsksNothing)
{
    registerResourceTemplate(m_app, m_app.windowContext());
    CResourceView* view = open();
    ASSERT_TRUE(view);
    const int row = view->model()->book().lastFilledRow();
    ASSERT_GE(row, 0);
    ResourceRow typed = view->model()->book().rows[row];
    const QString id = typed.id;
    typed.name = QStringLiteral("Asha \u20b9 Rao");
    view->model()->setRow(row, typed);
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(view->save()) << m_prompt.texts().join('|').toStdString();
    ASSERT_FALSE(m_prompt.messages().empty());
    EXPECT_EQ(m_prompt.messages().front().caption, CodePageCheck::kCaption);
    const QModelIndex name = view->model()->index(row, ResourceRow::kName);
    EXPECT_EQ(view->model()->data(name).toString(), QStringLiteral("Asha ? Rao"));

    m_prompt.clear();
    ASSERT_TRUE(view->save()) << m_prompt.texts().join('|').toStdString();
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    view->document()->onCloseDocument();

    CResourceView* reopened = open();
    ASSERT_TRUE(reopened);
    const ResourceBook& book = reopened->model()->book();
    const auto stored
        = std::find_if(book.rows.begin(), book.rows.end(), [&](const ResourceRow& r) { return r.id == id; });
    ASSERT_NE(stored, book.rows.end());
    EXPECT_EQ(stored->name, QStringLiteral("Asha ? Rao"));
}

// Save as HTML writes the resources the server keeps, under the open project's heading and
// information, for the user signed in.
TEST_F(ResourcesOnStandin, TheListSavedAsHtmlShowsTheOpenProjectAndItsStoredResources)
{
    registerResourceTemplate(m_app, m_app.windowContext());
    CResourceView* view = open();
    ASSERT_TRUE(view);
    const int row = view->model()->book().lastFilledRow();
    ASSERT_GE(row, 0);
    const QString id = view->model()->book().rows[row].id;
    ASSERT_FALSE(g_projectInfo.name.isEmpty());

    testsupport::TempDir dir;
    const QString chosen = QString::fromStdString(dir.file("list").string());
    QStringList proposed;
    const SaveFileDialog::Chooser previous
        = SaveFileDialog::setChooser([&](QWidget*, const QString&, const QString& name, const QString&) {
              proposed << name;
              return chosen;
          });
    m_prompt.answer(PromptAnswer::No);
    view->onSaveAsHtml();
    SaveFileDialog::setChooser(previous);

    const QString path = chosen + QStringLiteral(".htm");
    EXPECT_EQ(proposed, QStringList{ session().project + QStringLiteral("-resources.htm") });
    EXPECT_EQ(m_prompt.texts(), QStringList{ ResourceListPage::kSavedQuestion.arg(path) });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(
        page.contains(QStringLiteral("<title>Project Resources - %1</title>").arg(htmlEscape(session().project))));
    EXPECT_TRUE(page.contains(htmlEscape(g_projectInfo.name) + QStringLiteral("&nbsp;")));
    EXPECT_TRUE(page.contains(QStringLiteral("User - ") + htmlEscape(session().userId)));
    EXPECT_TRUE(page.contains(QStringLiteral("<a name = \"%1\">").arg(htmlEscape(id))));
    m_app.closeAllDocuments();
}

} // namespace
} // namespace dravik
