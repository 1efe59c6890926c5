/*
 * Runs the new-project wizard against the server the fixture logs in to: the pages are filled,
 * Next and Finish are called, and the outcome is read back from the server. The fixture first
 * writes the configuration and template files to a temporary directory and routes prompts to
 * scripted answers. fillAndWalk then brings a dialog to its last page with known contents, from
 * where a test changes what it needs and calls Finish. Two helper classes step in during Finish,
 * one to make the server refuse a record and one to look at the progress window. A separate test
 * tries the budget box alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "core/text/code_page_check.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/dispids.h"
#include "serverapi/wire/result_codes.h"
#include "shell/progress_dlg.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/module_in_front.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "wizard/new_project_wizard.h"
#include "wizard/ui_config_file.h"
#include "wizard/wizard_pages.h"

namespace dravik::wizard {
namespace {

QApplication& app()
{
    // QApplication keeps references to argc and argv, so both are static and outlive this call.
    // The application is created once and not deleted; later calls return the same one.
    static int argc = 1;
    static char name[] = "wizard_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile does not create folders, so the templates folder has to be made before a file in it
    // can be opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct BudgetCase {
    const char* locale; // empty: the program's start-up locale
    QString typed;
    QString stored;
};

// The budget is typed as the user writes numbers and stored with a full stop and three decimals, in
// single precision, from 0 to the largest value that holds.
TEST(WizardBudgetBox, TypedInTheUsersLocaleStoredAsTheProjectKeepsIt)
{
    app();
    // The largest float written out in full digits. One more digit would make it about ten times
    // as large, so the box has to refuse it.
    const QString largest = QString::number(double(std::numeric_limits<float>::max()), 'f', 0);
    const BudgetCase cases[] = {
        { "", QStringLiteral("1234.5"), QStringLiteral("1234.500") },
        { "", QStringLiteral("0.001"), QStringLiteral("0.001") },
        { "", QStringLiteral("0"), QStringLiteral("0.000") },
        { "", QStringLiteral("-"), QStringLiteral("0.000") }, // no sign: nothing below the lower limit
        { "", largest, largest + QStringLiteral(".000") },
        { "", largest + QStringLiteral("9"), largest + QStringLiteral(".000") }, // beyond it: the digit is refused
        { "de_DE.UTF-8", QStringLiteral("1234,5"), QStringLiteral("1234.500") },
    };
    for (const BudgetCase& c : cases) {
        // Optional, so that cases with an empty name keep the start-up locale. It lasts to the end
        // of the case, after the page is gone.
        std::optional<testsupport::ScopedLocale> locale;
        // A default-built QLocale takes the current default, which is put back at the end of the
        // case.
        const QLocale before;
        if (*c.locale) {
            locale.emplace(c.locale);
            // Fails here, and not with a confusing budget, when the system does not have the
            // locale installed.
            ASSERT_TRUE(locale->active());
            // The text is cut at the full stop, from "de_DE.UTF-8" to "de_DE", the form QLocale
            // takes. This comes before the page is built, because a widget takes its locale then.
            QLocale::setDefault(QLocale(QString::fromLatin1(c.locale).section(u'.', 0, 0)));
        }
        {
            CProjectInfoPage info(dravik::session());
            WizardDialogs dialogs;
            CProjectResourcesPage page(info, dialogs, dravik::session());
            QDoubleSpinBox* box = page.budgetBox();
            // Emptied so that the keys make up the whole text and do not join the starting value.
            box->clear();
            // Typing key by key lets the box judge each character, which setting the value would
            // bypass. The lone minus sign is refused, the box stays empty, and that is stored as
            // 0.000.
            QTest::keyClicks(box, c.typed);
            EXPECT_EQ(TaggedText::money(page.budget()), c.stored) << c.locale << " " << c.typed.toStdString();
        }
        QLocale::setDefault(before);
    }
}

class WizardStandinTest : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        app();
        logInToDemo(Session::kAdministrator);
        // Ends in a slash because file names are appended to it as they are. The wizard finds its
        // files through the session's appDir.
        m_appDir = QString::fromStdString(m_dir.path().string()) + QLatin1Char('/');
        session().appDir = m_appDir;
        // A full-size record of zero bytes with "Menus" over bytes 4 to 8. Five bytes replace
        // five, so the size stays 5192, and the finish test looks for the word at the same place
        // in what the server returns.
        QByteArray config(5192, '\0');
        config.replace(4, 5, "Menus");
        writeFile(m_appDir + uiConfigFileName(), config);
        writeFile(m_appDir + "templates/calendar.tsw",
            "1\n<NAME>\nOffice\n<ENDNAME>\n<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<ENDYEARLY>\n<MONTHLY>\n"
            "<1,1,1,1,1,1,1,Sundays>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n<->\n");
        // Three tasks, which the finish test counts again as three plan records.
        writeFile(
            m_appDir + "templates/small.tsk", "Small project\n<1,Plan,5,1,0,>\n<2,Build,3,2,5,>\n<3,Test,2,2,8,>\n");
        // Answers in place of the dialog that asks for a manager: it hands out the queued managers
        // in order and gives nothing once the queue is empty.
        m_dialogs.newManager = [this](QWidget*) -> std::optional<NewManager> {
            if (m_managers.isEmpty())
                return std::nullopt;
            return m_managers.takeFirst();
        };
    }

    // Fills the pages as a user would and presses Next to the end.
    void fillAndWalk(CNewProjectWizardDlg& w)
    {
        // Shown first because tests later check page visibility, focus and the native window
        // handle.
        w.show();
        // Typed with a capital; the wizard stores the project as "rocket".
        w.infoPage().idBox()->setText(QStringLiteral("Rocket"));
        w.OnNext();
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_EQ(w.GetActivePageIndex(), 1);
        w.schedulePage().calendarBox()->setCurrentText(QStringLiteral("Office"));
        w.OnNext();
        // The second manager has the administrator's ID. That account exists already, so making it
        // fails during Finish and brings up a message while the saves run; the finish test and the
        // progress window test both rely on it.
        m_managers = { { QStringLiteral("pm1"), QStringLiteral("Pat Manager"), 120.5, QStringLiteral("pat@x.org") },
            { adminId(), QStringLiteral("Admin Again"), 1, QStringLiteral("a@x.org") } };
        w.resourcesPage().addManager(m_managers.takeFirst());
        w.resourcesPage().addManager(m_managers.takeFirst());
        // The 9, the 3 and the 1234.5 come back from the server as MAXTM, MINTM and BUDGET of the
        // project information.
        w.resourcesPage().setTeamSummary(9, 3, 24, 1234.5);
        w.OnNext();
        w.tasksPage().templateBox()->setCurrentText(QStringLiteral("Small project"));
        w.OnNext();
        ASSERT_EQ(w.GetActivePageIndex(), 4);
        ASSERT_TRUE(w.finishButton()->isEnabled());
        // The leading 0 is not kept as a number: stored risks are numbered from 1 in list order.
        w.risksPage().addRisk({ 0, QStringLiteral("Late parts"), QStringLiteral("Schedule"), QStringLiteral("High"),
            QStringLiteral("Low"), QStringLiteral("Order early") });
        w.risksPage().addRisk({ 0, QStringLiteral("Staff leave"), QStringLiteral("Resource"), QStringLiteral("Low"),
            QStringLiteral("High"), QStringLiteral("Cross-train") });
    }

    // The projects the server lists by their ids (a deleted one starts with '*').
    QStringList projects()
    {
        QList<ProjectDetailsRecord> records;
        int count = 0;
        CServerCall().ListProjects(records, count);
        QStringList ids;
        for (const ProjectDetailsRecord& r : records)
            ids << r.projectId;
        return ids;
    }

    // Counts how many of the ten numbers 100001 to 100010 have a record in "rocket".
    int reservedRecords()
    {
        int reserved = 0;
        for (int number = 100001; number <= 100010; ++number)
            if (recordDetails(QStringLiteral("rocket"), number))
                ++reserved;
        return reserved;
    }

    std::optional<ReservedTexts> record(int number)
    {
        // ReservedRecordIo is given only a number and reads from the session's project. The
        // session is switched to "rocket" for the read and put back, so that a test can still
        // check which project the wizard left there.
        const QString previous = session().project;
        session().project = QStringLiteral("rocket");
        auto texts = ReservedRecordIo::read(number);
        session().project = previous;
        return texts;
    }

    testsupport::TempDir m_dir;
    QString m_appDir;
    QList<NewManager> m_managers;
    WizardDialogs m_dialogs;
    testsupport::ScriptedPrompt m_answers;
    // Declared after m_answers, so it is set up once the prompt it refers to exists and is taken
    // down before it.
    PromptScope m_scope{ m_answers };
};

TEST_F(WizardStandinTest, FinishCreatesTheProjectWithEverythingThePagesHold)
{
    CNewProjectWizardDlg w(m_dialogs, dravik::session());
    fillAndWalk(w);
    w.OnFinish();
    EXPECT_EQ(w.result(), CWizardHostDlg::kFinished);
    EXPECT_EQ(w.infoPage().projectId(), QStringLiteral("rocket"));
    EXPECT_EQ(session().project, QStringLiteral("Demo")) << "the session's project is left as it was";

    const auto calendar = record(100001);
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->rep.startsWith(QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas>")));

    const auto resources = record(100002);
    ASSERT_TRUE(resources);
    // Only pm1 is stored. A manager whose account could not be made is left out and reported, and
    // Finish still ends well. The rate 120.5 is written with three decimals.
    EXPECT_EQ(resources->rep,
        QStringLiteral("<RE-SOURCE>\n<h,pm1,Pat Manager,Project Manager,1 u/d,120.500 /d,y,n,pat@x.org>\n"
                       "<RE-SOURCE_END>\n"));
    ASSERT_FALSE(m_answers.texts().isEmpty());
    EXPECT_TRUE(m_answers.texts().last().startsWith("Could not add user '" + adminId() + "'.\n"));

    const auto info = record(100004);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->rep.startsWith(QStringLiteral("<PROJECT_INFO>\n<[ID]>rocket<[ID_END]>")));
    EXPECT_TRUE(info->rep.contains(QStringLiteral("<[MAXTM]>9<[MAXTM_END]><[MINTM]>3<[MINTM_END]>")));
    EXPECT_TRUE(info->rep.contains(QStringLiteral("<[BUDGET]>1234.500<[BUDGET_END]>")));

    const auto risks = record(100005);
    ASSERT_TRUE(risks);
    EXPECT_EQ(risks->rep,
        QStringLiteral("<RISK_DB>\n<RISK>\n<1,Late parts,Schedule,High,Low,n,0>\n<plan>Order early<endplan>\n"
                       "<ENDRISK>\n<RISK>\n<2,Staff leave,Resource,Low,High,n,0>\n<plan>Cross-train<endplan>\n"
                       "<ENDRISK>\n<ENDRISK_DB>\n"));

    // Ten reserved records, then the template's tasks as the new plan.
    int reserved = 0;
    int planned = 0;
    // The conditional picks which counter to raise: up to 100010 it is a reserved record, above
    // that a task. Searching on to 100020 would also show tasks beyond the three expected.
    for (int number = 100001; number <= 100020; ++number)
        if (const auto r = recordDetails(QStringLiteral("rocket"), number))
            ++(number <= 100010 ? reserved : planned);
    EXPECT_EQ(reserved, 10);
    EXPECT_EQ(planned, 3);

    // CheckUICfg is given no project, so the session is switched to the new one. This has to
    // follow the check above that Finish left the session on "Demo".
    session().project = QStringLiteral("rocket");
    UIConfigRecord config;
    int result = 0;
    ASSERT_TRUE(CServerCall().CheckUICfg(0, config, result));
    EXPECT_EQ(config.bytes.substr(4, 5), "Menus");

    // The manager's account is made with no real name: the name is the resource's.
    QList<UserRecord> users;
    int count = 0;
    ASSERT_TRUE(CServerCall().ListUsers(users, count));
    const auto pm1 = std::find_if(users.cbegin(), users.cend(), [](const UserRecord& u) { return u.userId == "pm1"; });
    ASSERT_NE(pm1, users.cend());
    EXPECT_EQ(pm1->realName, QString());
    EXPECT_EQ(pm1->eMail, QStringLiteral("pat@x.org"));
}

// A risk the risk database's readers would cut short (an imported one: the add dialog refuses it as
// typed) is named at Finish and nothing is stored; without it Finish goes on.
TEST_F(WizardStandinTest, ARiskTheDatabaseCannotCarryIsNamedAndStoresNothing)
{
    CNewProjectWizardDlg w(m_dialogs, dravik::session());
    fillAndWalk(w);
    // "<ENDRISK" is the beginning of the marker that closes a risk in the stored text.
    w.risksPage().addRisk({ 0, QStringLiteral("Flood<ENDRISK"), QStringLiteral("Others"), QStringLiteral("Low"),
        QStringLiteral("High"), QStringLiteral("Sandbags") });
    w.OnFinish();
    EXPECT_NE(w.result(), CWizardHostDlg::kFinished);
    ASSERT_FALSE(m_answers.texts().isEmpty());
    // The message counts from 1: the two risks added by fillAndWalk come first, so this is Risk 3.
    EXPECT_TRUE(m_answers.texts().last().startsWith(
        QStringLiteral("The risk database could not be added.\nRisk 3, 'Flood<ENDRISK': The ")))
        << m_answers.texts().last().toStdString();
    EXPECT_FALSE(projects().contains(QStringLiteral("rocket"))) << "it is named before anything is created";

    // Rows count from 0, so 2 is the risk the message calls 3. The same dialog can go on because
    // nothing was stored.
    w.risksPage().removeRisk(2);
    w.OnFinish();
    EXPECT_EQ(w.result(), CWizardHostDlg::kFinished);
    const auto risks = record(100005);
    ASSERT_TRUE(risks);
    EXPECT_TRUE(risks->rep.startsWith(QStringLiteral("<RISK_DB>\n<RISK>\n<1,Late parts,")));
    EXPECT_FALSE(risks->rep.contains(QStringLiteral("Flood")));
}

// Texts the server cannot keep on every page: asked about once, before the first server call.
TEST_F(WizardStandinTest, TextsTheServerCannotKeepAreAskedAboutOnceBeforeAnythingIsCreated)
{
    CNewProjectWizardDlg w(m_dialogs, dravik::session());
    fillAndWalk(w);
    // This name, the manager and the risk put one text each on pages 0, 2 and 4, so a single
    // question has to gather them across the wizard.
    w.infoPage().nameBox()->setText(QStringLiteral("\u0141ake house"));
    w.resourcesPage().addManager(
        { QStringLiteral("pm2"), QStringLiteral("\u0141ucja"), 90, QStringLiteral("l@x.org") });
    w.risksPage().addRisk({ 0, QStringLiteral("\u015Anieg"), QStringLiteral("Others"), QStringLiteral("Low"),
        QStringLiteral("High"), QStringLiteral("Shovels") });

    m_answers.answer(PromptAnswer::No);
    w.OnFinish();
    EXPECT_NE(w.result(), CWizardHostDlg::kFinished);
    ASSERT_EQ(m_answers.messages().size(), 1u) << m_answers.texts().join('|').toStdString();
    EXPECT_EQ(m_answers.messages()[0].caption, CodePageCheck::kCaption);
    for (const char* place : { "Project Details, Name: ", "Project Manager \"pm2\", Name: ", "Risk 3 \"" })
        EXPECT_TRUE(m_answers.texts()[0].contains(QString::fromUtf8(place)))
            << place << m_answers.texts()[0].toStdString();
    // Compared without case, so that neither "Rocket" as typed nor "rocket" as stored is missed.
    EXPECT_FALSE(projects().contains(QStringLiteral("rocket"), Qt::CaseInsensitive));
    // The ID can still be changed; it is locked only once something exists under it.
    EXPECT_FALSE(w.infoPage().idBox()->isReadOnly());

    m_answers.clear();
    m_answers.answer(PromptAnswer::Yes);
    w.OnFinish();
    EXPECT_EQ(w.result(), CWizardHostDlg::kFinished);
    // Counted by caption, since this Finish also brings up other messages, such as the one about
    // the administrator's account.
    EXPECT_EQ(std::count_if(m_answers.messages().cbegin(), m_answers.messages().cend(),
                  [](const auto& m) { return m.caption == CodePageCheck::kCaption; }),
        1);
    EXPECT_EQ(reservedRecords(), 10);
    const auto info = record(100004);
    ASSERT_TRUE(info);
    // A character the server cannot keep arrives as one question mark, and the rest of the text is
    // unchanged.
    EXPECT_TRUE(info->rep.contains(QStringLiteral("?ake house"))) << info->rep.toStdString();
    const auto risks = record(100005);
    ASSERT_TRUE(risks);
    EXPECT_TRUE(risks->rep.contains(QStringLiteral("<3,?nieg,"))) << risks->rep.toStdString();
    const auto resources = record(100002);
    ASSERT_TRUE(resources);
    EXPECT_TRUE(resources->rep.contains(QStringLiteral("<h,pm2,?ucja,"))) << resources->rep.toStdString();
}

struct BackToEditCase {
    const char* name;
    std::function<void(CNewProjectWizardDlg&)> type; // what the user types that the server cannot keep
    int page;
    // Called after Finish on the dialog of the same case, to get the widget that must have the
    // focus.
    std::function<QWidget*(CNewProjectWizardDlg&)> field;
    int row; // the list's current row; -1 for a field that is not a list
};

// Going back to edit takes the user to the page and the field (or the list's row) of the first text
// the question names, with the buttons as Back and Next would leave them there.
TEST_F(WizardStandinTest, GoingBackToEditShowsTheFieldOfTheFirstTextNamed)
{
    const auto name = [](CNewProjectWizardDlg& w) { w.infoPage().nameBox()->setText(QStringLiteral("\u0141ake")); };
    const auto manager = [](CNewProjectWizardDlg& w) {
        w.resourcesPage().addManager(
            { QStringLiteral("pm2"), QStringLiteral("\u0141ucja"), 90, QStringLiteral("l@x") });
    };
    const auto risk = [](CNewProjectWizardDlg& w) {
        w.risksPage().addRisk({ 0, QStringLiteral("\u015Anieg"), QStringLiteral("Others"), QStringLiteral("Low"),
            QStringLiteral("High"), QStringLiteral("Shovels") });
    };
    // fillAndWalk leaves two managers and two risks, in rows 0 and 1, so the one added by a case
    // is in row 2.
    const BackToEditCase cases[] = {
        { "project name", name, 0, [](CNewProjectWizardDlg& w) -> QWidget* { return w.infoPage().nameBox(); }, -1 },
        { "manager", manager, 2, [](CNewProjectWizardDlg& w) -> QWidget* { return w.resourcesPage().list(); }, 2 },
        { "risk", risk, 4, [](CNewProjectWizardDlg& w) -> QWidget* { return w.risksPage().list(); }, 2 },
        // The question names the managers before the project's details.
        { "manager and project name",
            [&](CNewProjectWizardDlg& w) {
                // The name is entered first, yet the managers' page must show: the order in the
                // question decides, not the order of typing.
                name(w);
                manager(w);
            },
            2, [](CNewProjectWizardDlg& w) -> QWidget* { return w.resourcesPage().list(); }, 2 },
    };
    for (const BackToEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new dialog. The same ID serves them all, because answering No creates
        // nothing.
        CNewProjectWizardDlg w(m_dialogs, dravik::session());
        fillAndWalk(w);
        c.type(w);
        // Cleared so that messages from an earlier case do not count towards this one.
        m_answers.clear();
        m_answers.answer(PromptAnswer::No);
        w.OnFinish();
        ASSERT_EQ(m_answers.messages().size(), 1u) << m_answers.texts().join('|').toStdString();
        EXPECT_EQ(m_answers.messages()[0].caption, CodePageCheck::kCaption);
        EXPECT_EQ(w.GetActivePageIndex(), c.page);
        EXPECT_TRUE(w.GetPage(c.page)->isVisible());
        // The page showing is not enough: the keyboard focus has to be on the field itself.
        EXPECT_EQ(w.focusWidget(), c.field(w));
        if (c.row >= 0) {
            auto* list = qobject_cast<QTreeWidget*>(c.field(w));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), c.row);
        }
        // Page 0 has no Back, page 4 has Finish and no Next, and a page between them has Back and
        // Next but no Finish.
        EXPECT_EQ(w.backButton()->isEnabled(), c.page > 0);
        EXPECT_EQ(w.nextButton()->isEnabled(), c.page < 4);
        EXPECT_EQ(w.finishButton()->isEnabled(), c.page == 4);
        EXPECT_FALSE(projects().contains(QStringLiteral("rocket"), Qt::CaseInsensitive));
    }
}

// The module as installed, but the server refuses the seventh placeholder record once, after the
// project, its template and its configuration were made.
class RefusingOnePlaceholder {
public:
    RefusingOnePlaceholder()
        : m_front(clsid(),
            [this](com::DISPID member, std::uint16_t flags, std::vector<com::Variant>&,
                com::Variant* result) -> std::optional<com::HRESULT> {
                // Returning nothing passes the call on to the module. The conditions stop at the
                // first that holds, so only SubmitReport calls are counted: 1 to 6 pass, the 7th
                // is refused, and from the 8th on they pass again.
                if (flags != com::DISPATCH_METHOD || member != ombrix::dispid::ombrix7::kSubmitReport
                    || ++m_submitted != 7)
                    return std::nullopt;
                // The refusal is in the result: the call itself succeeds with S_OK and hands back
                // -1. A caller that wants no result may pass none, hence the check.
                if (result)
                    *result = com::Variant(std::int32_t(-1));
                return com::S_OK;
            })
    {
    }

private:
    // Static because it is called while the members are still being built.
    static com::CLSID clsid()
    {
        com::CLSID fake;
        fake.data1 = 0x0FA4E1F1u;
        fake.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x13, 0x02 };
        return fake;
    }

    // Declared before m_front, so it is 0 before the hook that counts with it is in place. The
    // hook holds this, so the object has to stay where it was built.
    int m_submitted = 0;
    testsupport::ModuleInFront m_front;
};

struct PartlyCase {
    const char* name;
    PromptAnswer answer;
    bool finished;
    int reserved;
    // Whether the server lists the project under its own ID after the second Finish.
    bool listed;
};

// A Finish the server stops part-way says what exists; the ID is settled from then on; the next
// Finish completes the project or removes it, as the user chooses.
TEST_F(WizardStandinTest, AFinishStoppedPartWaySaysWhatExistsAndTheNextCompletesOrRemovesIt)
{
    const PartlyCase cases[] = {
        { "complete", PromptAnswer::Yes, true, 10, true },
        { "remove", PromptAnswer::No, false, 0, false },
    };
    for (const PartlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first three letters of the case's name give "Rocketcom" and "Rocketrem", so the
        // project completed in the first case does not clash with the ID of the second.
        const QString id = QStringLiteral("Rocket") + QLatin1String(c.name).left(3);
        CNewProjectWizardDlg w(m_dialogs, dravik::session());
        fillAndWalk(w);
        w.infoPage().idBox()->setText(id);
        m_answers.clear();
        {
            // The refusal lasts for this block only; the Finish after it reaches the module
            // directly.
            RefusingOnePlaceholder server;
            w.OnFinish();
        }
        EXPECT_NE(w.result(), CWizardHostDlg::kFinished);
        ASSERT_FALSE(m_answers.texts().isEmpty());
        // The seventh placeholder was refused, so six of the ten exist, and the message names the
        // ID in its stored lower case.
        EXPECT_EQ(m_answers.texts().last(),
            WizardFlow::kPartlyStored.arg(QStringLiteral("- the project \"%1\" with its report template, its interface "
                                                         "configuration and 6 of its 10 reserved records")
                                              .arg(id.toLower())));
        EXPECT_TRUE(w.infoPage().idBox()->isReadOnly());

        m_answers.clear();
        m_answers.answer(c.answer);
        w.OnFinish();
        EXPECT_EQ(w.result() == CWizardHostDlg::kFinished, c.finished);
        ASSERT_FALSE(m_answers.texts().isEmpty());
        EXPECT_TRUE(m_answers.texts().first().startsWith(QStringLiteral("The project was created only in part.")));
        // Looks for the exact ID, so a deleted project, listed with a leading '*', does not count
        // as present.
        EXPECT_EQ(projects().contains(id.toLower()), c.listed) << projects().join(' ').toStdString();
        // A removal opens the ID for editing again, while a completed project keeps it locked.
        EXPECT_EQ(w.infoPage().idBox()->isReadOnly(), c.finished);
        if (c.finished) {
            int reserved = 0;
            for (int number = 100001; number <= 100010; ++number)
                if (recordDetails(id.toLower(), number))
                    ++reserved;
            EXPECT_EQ(reserved, c.reserved);
            // filter also matches part of an ID, so a deleted copy with a '*' in front would be
            // counted here too.
            EXPECT_EQ(projects().filter(id.toLower()).size(), 1) << "one project, not a second";
        }
    }
}

// Finish's progress window belongs to the wizard and holds it, so that a window manager keeps it
// in front of the wizard; it is seen while the first message of the saves shows.
class ProgressWatchingPrompt final : public Prompt {
public:
    using Prompt::message;
    // Called in the middle of Finish, it looks through the top-level windows for a visible
    // progress window and notes how it is tied to its parent. It returns the answer passed in, so
    // Finish goes on without a script.
    PromptAnswer message(const QString&, const QString& text, PromptButtons, PromptIcon, PromptAnswer answer) override
    {
        texts << text;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<CProgressDlg*>(w); progress && progress->isVisible())
                seen.append({ progress->parentWidget(), progress->windowModality(),
                    progress->windowHandle() ? progress->windowHandle()->transientParent() : nullptr });
        return answer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    struct Seen {
        QWidget* parent;
        Qt::WindowModality modality;
        // The native window that this one is kept in front of; null when the progress window has
        // no native window yet.
        QWindow* transientFor;
    };
    QList<Seen> seen;
    QStringList texts;
};

TEST_F(WizardStandinTest, TheProgressWindowStandsInFrontOfTheWizard)
{
    CNewProjectWizardDlg w(m_dialogs, dravik::session());
    fillAndWalk(w);
    ProgressWatchingPrompt watching;
    // Takes over from the fixture's scripted prompt for the rest of the test.
    PromptScope watch(watching);
    w.OnFinish();
    EXPECT_EQ(w.result(), CWizardHostDlg::kFinished);
    // The message about the administrator's account gives the prompt its chance to look. If none
    // came while the window was visible, the list is empty and the checks below would have nothing
    // to read.
    ASSERT_FALSE(watching.seen.isEmpty()) << watching.texts.join('|').toStdString();
    EXPECT_EQ(watching.seen[0].parent, &w);
    // Window-modal blocks the wizard it belongs to, not every window of the application.
    EXPECT_EQ(watching.seen[0].modality, Qt::WindowModal);
    EXPECT_EQ(watching.seen[0].transientFor, w.windowHandle());
}

TEST_F(WizardStandinTest, ATakenIdInAnotherCaseIsRefusedAtNext)
{
    CNewProjectWizardDlg w(m_dialogs, dravik::session());
    w.show();
    // The existing project is "Demo", so the two IDs differ in case alone.
    w.infoPage().idBox()->setText(QStringLiteral("DEMO"));
    w.OnNext();
    EXPECT_EQ(w.GetActivePageIndex(), 0);
    EXPECT_EQ(m_answers.texts(),
        QStringList{ QStringLiteral("A Project with the same ID already exists, please enter another ID") });
}

TEST_F(WizardStandinTest, WithoutTheConfigurationFileFinishCreatesNothing)
{
    CNewProjectWizardDlg w(m_dialogs, dravik::session());
    fillAndWalk(w);
    // Removed only after the pages are filled, so it is Finish that has to find the file missing.
    QFile::remove(m_appDir + uiConfigFileName());
    w.OnFinish();
    EXPECT_NE(w.result(), CWizardHostDlg::kFinished);
    EXPECT_TRUE(m_answers.texts().last().startsWith(QStringLiteral("Could not find configurations file")));
    // No reports under the ID means that not even the first reserved record was made.
    EXPECT_TRUE(listReports(QStringLiteral("rocket")).empty());
}

} // namespace
} // namespace dravik::wizard
