// Leaving a plan whose window holds unsaved work, against the stand-in: logging in to the project the
// wizard has just made, logging in to another project with Options > Login, opening a version. The
// old plan's save question comes first: Yes saves to the old project, Cancel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_links.h"
#include "shell/plan_version_dialogs.h"
#include "plan/plan_template.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "planstore/plan_loader.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/login_dlg.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/temp_dir.h"
#include "wizard/new_project_wizard.h"
#include "widgets/grid_view.h"
#include "wizard/ui_config_file.h"
#include "versions/open_version_dlg.h"
#include "versions/save_version_dlg.h"
#include "versions/unsaved_plan_gate.h"
#include "versions/versions_registration.h"

namespace dravik::wizard {
namespace {

// QApplication keeps references to argc and argv, so both are static and live as long as the
// object. It is created on the first call and never deleted; later calls return the same one, as a
// process can hold just one.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "wizard_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Answers the questions by the start of their text and records every box with its default answer;
// boxes with only OK need no answer.
class AnsweringPrompt final : public Prompt {
public:
    struct Box {
        QString text;
        PromptAnswer defaultAnswer;
    };
    // Keys are beginnings of question texts. They are tried in sorted order and the first match
    // wins, so if one key begins another, the shorter one answers for both.
    std::map<QString, PromptAnswer> answers;
    std::vector<Box> boxes;

    using Prompt::message;
    PromptAnswer message(
        const QString&, const QString& text, PromptButtons buttons, PromptIcon, PromptAnswer defaultAnswer) override
    {
        // Recorded before an answer is looked up, so a test can also find boxes that had no
        // scripted answer, or check that a question never came.
        boxes.push_back({ text, defaultAnswer });
        for (const auto& [start, answer] : answers)
            if (text.startsWith(start))
                return answer;
        // A question with a choice that no key matches fails the test but doesn't stop it: the
        // code under test still gets an answer and can leave its modal calls.
        if (buttons != PromptButtons::Ok)
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return safeAnswer(buttons);
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    // Returns the earliest box whose text starts this way, or null. The pointer goes into the
    // vector, so the next recorded box may invalidate it.
    const Box* find(const QString& start) const
    {
        for (const Box& b : boxes)
            if (b.text.startsWith(start))
                return &b;
        return nullptr;
    }
};

const QString kLoginQuestion = QStringLiteral("The project has been added in the server");

class WizardSwitchTest : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the login needs its server. The application object has
        // to exist before the frame or another widget is built.
        DemoProjectTest::SetUp();
        app();
        logInToDemo(Session::kAdministrator);
        const QString appDir = QString::fromStdString(m_dir.path().string()) + QLatin1Char('/');
        session().appDir = appDir;
        QByteArray config(5192, '\0');
        // Five bytes replace five, so the file keeps its 5192 bytes and the text takes bytes 4 to
        // 8.
        config.replace(4, 5, "Menus");
        QFile file(appDir + uiConfigFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config);
        file.close();
        QDir().mkpath(appDir + QStringLiteral("templates"));
        QFile tasks(appDir + QStringLiteral("templates/small.tsk"));
        ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
        // The first line is the title addProjectRocket() picks in the wizard; the three rows
        // become the tasks Plan, Build and Test that the tests look for in the new project.
        tasks.write("Small project\n<1,Plan,5,1,0,>\n<2,Build,3,2,5,>\n<3,Test,2,2,8,>\n");
        tasks.close();

        m_app.setWorkFolder(appDir);
        QDir().mkpath(m_app.dvkFolder());
        registerPlanTemplate(m_app, m_app.windowContext(), m_planLinks);
        registerWizardCommands(m_app, m_app.windowContext(), m_dialogs);
        m_frame = new CMainFrame(m_app);
        ASSERT_TRUE(m_frame->OnCreate());
        m_app.setMainFrame(m_frame);
        m_frame->resize(1000, 700);
        m_frame->show();

        // The old project's plan window, with an edit and a deletion not saved yet.
        PlanLoader(dravik::openProject()).load();
        // With at least three tasks, the first one, which is edited, and the last one, which is
        // cut, are different tasks.
        ASSERT_GE(g_taskList.count(), 3);
        m_app.docTemplate(kViewPlan)->openDocument(m_frame->mdiArea(), kViewPlan);
        m_view = qobject_cast<CProjMgmtView*>(m_app.docTemplate(kViewPlan)->findView());
        ASSERT_NE(m_view, nullptr);
        // The report number is kept because the tests look the task up on the server after the
        // task list may have changed to another project.
        m_editedReport = g_taskList.at(0).m_nReportNo;
        g_taskList.edit(0)->m_strName = QStringLiteral("Edited in Demo");
        // The last task cut from the plan: its removal waits in the queue for the next save.
        const int lastRow = g_taskList.at(g_taskList.count() - 1).m_nRow;
        m_deletedReport = g_taskList.at(g_taskList.count() - 1).m_nReportNo;
        // m_nRow counts from 1 and the model's rows from 0, so a task in row 5 is at index 4. The
        // current cell tells the cut command which task is meant.
        m_view->grid()->setCurrentIndex(m_view->model()->index(lastRow - 1, 2));
        m_frame->updateCommandUi();
        m_frame->commandAction(cmd::kEditCut)->trigger();
        // expectDemoAsItWas() counts on exactly this state: one queued deletion and a modified
        // plan.
        ASSERT_EQ(openProject().deletedReports().size(), 1);
        ASSERT_TRUE(openProject().isPlanModified());
    }
    void TearDown() override
    {
        // With the flag cleared, closing the plan has no unsaved work to ask about; a save
        // question here would count as unscripted in tests that have no answer for it.
        openProject().setPlanModified(false);
        m_app.closeAllDocuments();
        // The application lets go of the frame before it is deleted. If SetUp stopped early,
        // m_frame is still null and the delete does nothing.
        m_app.setMainFrame(nullptr);
        delete m_frame;
    }

    // File > Add a New Project, the wizard filled and finished as a user would.
    void addProjectRocket()
    {
        // Queued before the command is triggered, because trigger() doesn't return until the modal
        // wizard closes. The timer fires inside the wizard's own event loop, when the wizard is
        // the active modal widget.
        QTimer::singleShot(0, [] {
            auto* w = qobject_cast<CNewProjectWizardDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            // Typed with a capital, while the tests find the project as "rocket": the name is
            // expected in lower case on the server and in the session.
            w->infoPage().idBox()->setText(QStringLiteral("Rocket"));
            w->OnNext();
            w->OnNext();
            w->OnNext();
            w->tasksPage().templateBox()->setCurrentText(QStringLiteral("Small project"));
            w->OnNext();
            w->OnFinish();
        });
        m_frame->updateCommandUi();
        // The state was refreshed just before, so the check below sees whether the command is
        // enabled now, with the plan window open.
        QAction* add = m_frame->commandAction(cmd::kAddNewProject);
        ASSERT_TRUE(add->isEnabled());
        add->trigger();
    }
    std::vector<std::string> names(const QString& project) const
    {
        std::vector<std::string> names;
        // Records up to number 100010 are left out, so 100011 is the first that can count.
        for (const auto& r : listReports(project))
            if (r.recordNumber > 100010)
                names.push_back(r.name);
        // Sorted so that comparisons don't depend on the server's order: the template's Plan,
        // Build, Test comes back as Build, Plan, Test.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A cancelled switch: still on Demo, in the same plan window, with the unsaved edit and the queued
    // deletion, and nothing of them on the server.
    void expectDemoAsItWas(const std::vector<std::string>& demoBefore)
    {
        EXPECT_EQ(session().project, QStringLiteral("Demo"));
        // Comparing the pointer shows that the window stayed open, not that another was opened in
        // its place.
        EXPECT_EQ(m_app.docTemplate(kViewPlan)->findView(), m_view);
        EXPECT_TRUE(openProject().isPlanModified());
        EXPECT_EQ(g_taskList.at(0).m_strName, QStringLiteral("Edited in Demo"));
        EXPECT_EQ(openProject().deletedReports().size(), 1);
        // demoBefore must be read after SetUp and before the switch. A saved edit would add the
        // new name to the list, and a saved deletion would take one away.
        EXPECT_EQ(names(QStringLiteral("Demo")), demoBefore);
    }
    bool hasReport(const QString& project, int reportNo) const
    {
        // Goes by number over the whole list, without the limit names() applies, so a task with
        // the same name can't be mistaken for the deleted one.
        for (const auto& r : listReports(project))
            if (r.recordNumber == reportNo)
                return true;
        return false;
    }

    // Declared first and so destroyed last: the folder outlives the application that works in it.
    testsupport::TempDir m_dir;
    CProjMgmtApp m_app;
    // What the plan window reaches in other folders; a fixture fills it in before SetUp registers the plan.
    PlanLinks m_planLinks;
    CMainFrame* m_frame = nullptr;
    // Not owned here. After a switch that closed the plan it may point to a destroyed window, so
    // it serves for comparison and not for calls.
    CProjMgmtView* m_view = nullptr;
    WizardDialogs m_dialogs;
    AnsweringPrompt m_answers;
    // Built from m_answers, so it must stay declared after it; it is then also destroyed before
    // it. Being a member, it is in place before SetUp runs.
    PromptScope m_scope{ m_answers };
    int m_editedReport = 0;
    int m_deletedReport = 0;
};

// Two questions follow each other: the login question, then the save question. The save has to
// reach the server while Demo is still the project, so both projects are read back: Demo must have
// the edit and the deletion, and rocket nothing but its template tasks.
TEST_F(WizardSwitchTest, YesSavesTheOldWorkToTheOldProjectAndLeavesTheNewOneUntouched)
{
    m_answers.answers = { { kLoginQuestion, PromptAnswer::Yes }, { CProjMgmtView::kSaveQuestion, PromptAnswer::Yes } };
    addProjectRocket();

    const AnsweringPrompt::Box* asked = m_answers.find(kLoginQuestion);
    ASSERT_NE(asked, nullptr);
    // Pressing Enter without reading must not leave the old project.
    EXPECT_EQ(asked->defaultAnswer, PromptAnswer::No);
    ASSERT_NE(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);

    // The old project has its edit and its deletion; the new one has its three tasks.
    bool edited = false;
    for (const auto& r : listReports(QStringLiteral("Demo")))
        edited = edited || (r.recordNumber == m_editedReport && r.name == "Edited in Demo");
    EXPECT_TRUE(edited);
    EXPECT_FALSE(hasReport(QStringLiteral("Demo"), m_deletedReport));
    EXPECT_EQ(names(QStringLiteral("rocket")), (std::vector<std::string>{ "Build", "Plan", "Test" }));

    EXPECT_EQ(session().project, QStringLiteral("rocket"));
    EXPECT_EQ(m_app.docTemplate(kViewPlan)->findView(), nullptr);
    // A number left in the queue would be carried into the next save, which now belongs to another
    // project.
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
}

TEST_F(WizardSwitchTest, CancelAtTheSaveQuestionChangesNothing)
{
    m_answers.answers
        = { { kLoginQuestion, PromptAnswer::Yes }, { CProjMgmtView::kSaveQuestion, PromptAnswer::Cancel } };
    const std::vector<std::string> demoBefore = names(QStringLiteral("Demo"));
    addProjectRocket();

    ASSERT_NE(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    expectDemoAsItWas(demoBefore);
    // The wizard makes the project before it asks about logging in, so cancelling the switch
    // doesn't undo it.
    EXPECT_EQ(names(QStringLiteral("rocket")), (std::vector<std::string>{ "Build", "Plan", "Test" }));
}

TEST_F(WizardSwitchTest, NoKeepsTheOldProjectOpen)
{
    m_answers.answers = { { kLoginQuestion, PromptAnswer::No } };
    addProjectRocket();
    // The save question has no scripted answer here either, so the prompt itself would fail the
    // test if it came.
    EXPECT_EQ(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    EXPECT_EQ(session().project, QStringLiteral("Demo"));
    EXPECT_EQ(m_app.docTemplate(kViewPlan)->findView(), m_view);
    EXPECT_TRUE(openProject().isPlanModified());
}

// Options > Login to another project, through the frame's menu action and the login dialog.
class OptionsLoginSwitch : public WizardSwitchTest {
protected:
    void SetUp() override
    {
        WizardSwitchTest::SetUp();
        createProject(QStringLiteral("other"));
        submitTask(QStringLiteral("other"), QStringLiteral("Survey"));
    }
    void logInToOther()
    {
        QTimer::singleShot(0, [] {
            auto* login = qobject_cast<CLoginDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(login, nullptr);
            login->projectCombo()->setCurrentText(QStringLiteral("other"));
            login->findChild<QPushButton*>(QStringLiteral("1"))->click();
            // If the click didn't close the dialog, it is rejected here; otherwise its modal loop
            // would go on and trigger() would never return.
            if (login->isVisible())
                login->reject();
        });
        m_frame->updateCommandUi();
        QAction* loginAction = m_frame->commandAction(cmd::kLogin);
        ASSERT_TRUE(loginAction->isEnabled());
        loginAction->trigger();
    }
};

TEST_F(OptionsLoginSwitch, YesSavesTheOldWorkToTheOldProject)
{
    // The login question isn't scripted: this way of switching is expected to ask nothing but the
    // save question.
    m_answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Yes } };
    logInToOther();

    ASSERT_NE(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    bool edited = false;
    for (const auto& r : listReports(QStringLiteral("Demo")))
        edited = edited || (r.recordNumber == m_editedReport && r.name == "Edited in Demo");
    EXPECT_TRUE(edited);
    EXPECT_FALSE(hasReport(QStringLiteral("Demo"), m_deletedReport));
    EXPECT_EQ(names(QStringLiteral("other")), std::vector<std::string>{ "Survey" });
    EXPECT_EQ(session().project, QStringLiteral("other"));
    EXPECT_EQ(m_app.docTemplate(kViewPlan)->findView(), nullptr);
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
}

TEST_F(OptionsLoginSwitch, CancelAtTheSaveQuestionChangesNothing)
{
    m_answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Cancel } };
    const std::vector<std::string> demoBefore = names(QStringLiteral("Demo"));
    logInToOther();

    ASSERT_NE(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    expectDemoAsItWas(demoBefore);
    EXPECT_EQ(names(QStringLiteral("other")), std::vector<std::string>{ "Survey" });
}

// File > Open of the plan window: the version dialog comes only after the save question was answered.
class OpenVersionSwitch : public WizardSwitchTest {
protected:
    void SetUp() override
    {
        // The version folder's dialogs, as the program hands them to the plan window.
        struct Versions : PlanVersionDialogs {
            explicit Versions(const WindowContext& context)
                : context(context)
            {
            }
            bool saveAsVersion(const PlanSaveAccess& plan) override
            {
                return runSaveAsVersion(unsaved(plan), context.project(), context.dialogParent());
            }
            bool openVersion(const PlanSaveAccess& plan) override
            {
                return runOpenVersion(unsaved(plan), context.project(), context.dialogParent());
            }
            static UnsavedPlanGate::UnsavedPlan unsaved(const PlanSaveAccess& plan)
            {
                // Filled by position, so the order must follow the members of UnsavedPlan: the
                // modified check, the commit, then the question's text.
                return { plan.isModified, plan.commit, plan.saveQuestion };
            }
            // Held by reference, so the context must outlive this object.
            const WindowContext& context;
        };
        m_planLinks.versions = std::make_shared<Versions>(m_app.windowContext());
        WizardSwitchTest::SetUp();
        CSaveVersionDlg baseline(dravik::openProject());
        // The dialog is driven by direct calls without being shown, which gives the project a
        // saved version before a test opens the version list.
        ASSERT_TRUE(baseline.initialise());
        baseline.OnOK();
        ASSERT_EQ(baseline.result(), QDialog::Accepted);
        // Drops the boxes recorded during setup, so find() sees those of the test alone.
        m_answers.boxes.clear();
    }
    // The dialog is looked at and cancelled; true when it showed.
    bool openVersion(const std::function<void()>& whileShown)
    {
        bool shown = false;
        // The save and the version list run event loops of their own before the dialog shows.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<COpenVersionDlg*>(QApplication::activeModalWidget());
            // Until the version dialog is up, the active modal widget may be none or another one;
            // the timer then simply tries again 5 ms later.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the callback, which may run event loops while it asks the server;
            // another tick there would enter this code again.
            poll.stop();
            shown = true;
            whileShown();
            dialog->reject();
        });
        poll.start();
        m_frame->updateCommandUi();
        QAction* open = m_frame->commandAction(cmd::kFileOpen);
        EXPECT_TRUE(open->isEnabled());
        open->trigger();
        // Still false when the command came back without showing the dialog, as after Cancel at
        // the save question.
        return shown;
    }
};

TEST_F(OpenVersionSwitch, YesSavesTheOldWorkBeforeTheVersionsAreOffered)
{
    m_answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Yes } };
    bool savedFirst = false;
    EXPECT_TRUE(openVersion([&] {
        // A failed assertion leaves just this lambda, with savedFirst still false, so the check
        // after the call fails too.
        ASSERT_NE(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);
        bool edited = false;
        for (const auto& r : listReports(QStringLiteral("Demo")))
            edited = edited || (r.recordNumber == m_editedReport && r.name == "Edited in Demo");
        savedFirst = edited && !hasReport(QStringLiteral("Demo"), m_deletedReport);
    }));
    EXPECT_TRUE(savedFirst);
    // The dialog was cancelled, yet the plan is no longer modified: the save had finished before
    // it and isn't taken back.
    EXPECT_FALSE(openProject().isPlanModified());
    EXPECT_EQ(session().project, QStringLiteral("Demo"));
}

TEST_F(OpenVersionSwitch, CancelAtTheSaveQuestionChangesNothing)
{
    m_answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Cancel } };
    const std::vector<std::string> demoBefore = names(QStringLiteral("Demo"));
    EXPECT_FALSE(openVersion([] {}));

    ASSERT_NE(m_answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    expectDemoAsItWas(demoBefore);
}

} // namespace
} // namespace dravik::wizard
