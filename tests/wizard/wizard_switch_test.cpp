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
#include "shell/plan_loader.h"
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
#include "versions/version_commands.h"
#include "versions/versions_registration.h"

namespace dravik::wizard {
namespace {

QApplication& App()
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
    std::map<QString, PromptAnswer> answers;
    std::vector<Box> boxes;

    using Prompt::message;
    PromptAnswer message(
        const QString&, const QString& text, PromptButtons buttons, PromptIcon, PromptAnswer defaultAnswer) override
    {
        boxes.push_back({ text, defaultAnswer });
        for (const auto& [start, answer] : answers)
            if (text.startsWith(start))
                return answer;
        if (buttons != PromptButtons::Ok)
            ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return safeAnswer(buttons);
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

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
        DemoProjectTest::SetUp();
        App();
        LogInToDemo(Session::kAdministrator);
        const QString appDir = QString::fromStdString(dir.path().string()) + QLatin1Char('/');
        session().appDir = appDir;
        QByteArray config(5192, '\0');
        config.replace(4, 5, "Menus");
        QFile file(appDir + UIConfigFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(config);
        file.close();
        QDir().mkpath(appDir + QStringLiteral("templates"));
        QFile tasks(appDir + QStringLiteral("templates/small.tsk"));
        ASSERT_TRUE(tasks.open(QIODevice::WriteOnly));
        tasks.write("Small project\n<1,Plan,5,1,0,>\n<2,Build,3,2,5,>\n<3,Test,2,2,8,>\n");
        tasks.close();

        app.setWorkFolder(appDir);
        QDir().mkpath(app.dvkFolder());
        registerPlanTemplate(app, app.windowContext(), planLinks);
        registerWizardCommands(app, app.windowContext(), dialogs);
        frame = new CMainFrame(app);
        ASSERT_TRUE(frame->OnCreate());
        app.setMainFrame(frame);
        frame->resize(1000, 700);
        frame->show();

        // The old project's plan window, with an edit and a deletion not saved yet.
        PlanLoader(dravik::openProject()).load();
        ASSERT_GE(g_taskList.Count(), 3);
        app.docTemplate(kViewPlan)->openDocument(frame->mdiArea(), kViewPlan);
        view = qobject_cast<CProjMgmtView*>(app.docTemplate(kViewPlan)->findView());
        ASSERT_NE(view, nullptr);
        editedReport = g_taskList.At(0).m_nReportNo;
        g_taskList.Edit(0)->m_strName = QStringLiteral("Edited in Demo");
        // The last task cut from the plan: its removal waits in the queue for the next save.
        const int lastRow = g_taskList.At(g_taskList.Count() - 1).m_nRow;
        deletedReport = g_taskList.At(g_taskList.Count() - 1).m_nReportNo;
        view->grid()->setCurrentIndex(view->model()->index(lastRow - 1, 2));
        frame->UpdateCommandUI();
        frame->commandAction(cmd::kEditCut)->trigger();
        ASSERT_EQ(openProject().deletedReports().size(), 1);
        ASSERT_TRUE(openProject().isPlanModified());
    }
    void TearDown() override
    {
        openProject().setPlanModified(false);
        app.CloseAllDocuments();
        app.setMainFrame(nullptr);
        delete frame;
    }

    // File > Add a New Project, the wizard filled and finished as a user would.
    void AddProjectRocket()
    {
        QTimer::singleShot(0, [] {
            auto* w = qobject_cast<CNewProjectWizardDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            w->infoPage().idBox()->setText(QStringLiteral("Rocket"));
            w->OnNext();
            w->OnNext();
            w->OnNext();
            w->tasksPage().templateBox()->setCurrentText(QStringLiteral("Small project"));
            w->OnNext();
            w->OnFinish();
        });
        frame->UpdateCommandUI();
        QAction* add = frame->commandAction(cmd::kAddNewProject);
        ASSERT_TRUE(add->isEnabled());
        add->trigger();
    }
    std::vector<std::string> Names(const QString& project) const
    {
        std::vector<std::string> names;
        for (const auto& r : listReports(project))
            if (r.recordNumber > 100010)
                names.push_back(r.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    // A cancelled switch: still on Demo, in the same plan window, with the unsaved edit and the queued
    // deletion, and nothing of them on the server.
    void ExpectDemoAsItWas(const std::vector<std::string>& demoBefore)
    {
        EXPECT_EQ(session().project, QStringLiteral("Demo"));
        EXPECT_EQ(app.docTemplate(kViewPlan)->findView(), view);
        EXPECT_TRUE(openProject().isPlanModified());
        EXPECT_EQ(g_taskList.At(0).m_strName, QStringLiteral("Edited in Demo"));
        EXPECT_EQ(openProject().deletedReports().size(), 1);
        EXPECT_EQ(Names(QStringLiteral("Demo")), demoBefore);
    }
    bool HasReport(const QString& project, int reportNo) const
    {
        for (const auto& r : listReports(project))
            if (r.recordNumber == reportNo)
                return true;
        return false;
    }

    testsupport::TempDir dir;
    CProjMgmtApp app;
    // What the plan window reaches in other folders; a fixture fills it in before SetUp registers the plan.
    PlanLinks planLinks;
    CMainFrame* frame = nullptr;
    CProjMgmtView* view = nullptr;
    WizardDialogs dialogs;
    AnsweringPrompt answers;
    PromptScope scope{ answers };
    int editedReport = 0;
    int deletedReport = 0;
};

TEST_F(WizardSwitchTest, YesSavesTheOldWorkToTheOldProjectAndLeavesTheNewOneUntouched)
{
    answers.answers = { { kLoginQuestion, PromptAnswer::Yes }, { CProjMgmtView::kSaveQuestion, PromptAnswer::Yes } };
    AddProjectRocket();

    const AnsweringPrompt::Box* asked = answers.find(kLoginQuestion);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->defaultAnswer, PromptAnswer::No);
    ASSERT_NE(answers.find(CProjMgmtView::kSaveQuestion), nullptr);

    // The old project has its edit and its deletion; the new one has its three tasks.
    bool edited = false;
    for (const auto& r : listReports(QStringLiteral("Demo")))
        edited = edited || (r.recordNumber == editedReport && r.name == "Edited in Demo");
    EXPECT_TRUE(edited);
    EXPECT_FALSE(HasReport(QStringLiteral("Demo"), deletedReport));
    EXPECT_EQ(Names(QStringLiteral("rocket")), (std::vector<std::string>{ "Build", "Plan", "Test" }));

    EXPECT_EQ(session().project, QStringLiteral("rocket"));
    EXPECT_EQ(app.docTemplate(kViewPlan)->findView(), nullptr);
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
}

TEST_F(WizardSwitchTest, CancelAtTheSaveQuestionChangesNothing)
{
    answers.answers = { { kLoginQuestion, PromptAnswer::Yes }, { CProjMgmtView::kSaveQuestion, PromptAnswer::Cancel } };
    const std::vector<std::string> demoBefore = Names(QStringLiteral("Demo"));
    AddProjectRocket();

    ASSERT_NE(answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    ExpectDemoAsItWas(demoBefore);
    EXPECT_EQ(Names(QStringLiteral("rocket")), (std::vector<std::string>{ "Build", "Plan", "Test" }));
}

TEST_F(WizardSwitchTest, NoKeepsTheOldProjectOpen)
{
    answers.answers = { { kLoginQuestion, PromptAnswer::No } };
    AddProjectRocket();
    EXPECT_EQ(answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    EXPECT_EQ(session().project, QStringLiteral("Demo"));
    EXPECT_EQ(app.docTemplate(kViewPlan)->findView(), view);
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
    void LogInToOther()
    {
        QTimer::singleShot(0, [] {
            auto* login = qobject_cast<CLoginDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(login, nullptr);
            login->projectCombo()->setCurrentText(QStringLiteral("other"));
            login->findChild<QPushButton*>(QStringLiteral("1"))->click();
            if (login->isVisible())
                login->reject();
        });
        frame->UpdateCommandUI();
        QAction* loginAction = frame->commandAction(cmd::kLogin);
        ASSERT_TRUE(loginAction->isEnabled());
        loginAction->trigger();
    }
};

TEST_F(OptionsLoginSwitch, YesSavesTheOldWorkToTheOldProject)
{
    answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Yes } };
    LogInToOther();

    ASSERT_NE(answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    bool edited = false;
    for (const auto& r : listReports(QStringLiteral("Demo")))
        edited = edited || (r.recordNumber == editedReport && r.name == "Edited in Demo");
    EXPECT_TRUE(edited);
    EXPECT_FALSE(HasReport(QStringLiteral("Demo"), deletedReport));
    EXPECT_EQ(Names(QStringLiteral("other")), std::vector<std::string>{ "Survey" });
    EXPECT_EQ(session().project, QStringLiteral("other"));
    EXPECT_EQ(app.docTemplate(kViewPlan)->findView(), nullptr);
    EXPECT_TRUE(openProject().deletedReports().isEmpty());
}

TEST_F(OptionsLoginSwitch, CancelAtTheSaveQuestionChangesNothing)
{
    answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Cancel } };
    const std::vector<std::string> demoBefore = Names(QStringLiteral("Demo"));
    LogInToOther();

    ASSERT_NE(answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    ExpectDemoAsItWas(demoBefore);
    EXPECT_EQ(Names(QStringLiteral("other")), std::vector<std::string>{ "Survey" });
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
            static VersionCommands::UnsavedPlan unsaved(const PlanSaveAccess& plan)
            {
                return { plan.isModified, plan.commit, plan.saveQuestion };
            }
            const WindowContext& context;
        };
        planLinks.versions = std::make_shared<Versions>(app.windowContext());
        WizardSwitchTest::SetUp();
        CSaveVersionDlg baseline(dravik::openProject());
        ASSERT_TRUE(baseline.Initialise());
        baseline.OnOK();
        ASSERT_EQ(baseline.result(), QDialog::Accepted);
        answers.boxes.clear();
    }
    // The dialog is looked at and cancelled; true when it showed.
    bool OpenVersion(const std::function<void()>& whileShown)
    {
        bool shown = false;
        // The save and the version list run event loops of their own before the dialog shows.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<COpenVersionDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            shown = true;
            whileShown();
            dialog->reject();
        });
        poll.start();
        frame->UpdateCommandUI();
        QAction* open = frame->commandAction(cmd::kFileOpen);
        EXPECT_TRUE(open->isEnabled());
        open->trigger();
        return shown;
    }
};

TEST_F(OpenVersionSwitch, YesSavesTheOldWorkBeforeTheVersionsAreOffered)
{
    answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Yes } };
    bool savedFirst = false;
    EXPECT_TRUE(OpenVersion([&] {
        ASSERT_NE(answers.find(CProjMgmtView::kSaveQuestion), nullptr);
        bool edited = false;
        for (const auto& r : listReports(QStringLiteral("Demo")))
            edited = edited || (r.recordNumber == editedReport && r.name == "Edited in Demo");
        savedFirst = edited && !HasReport(QStringLiteral("Demo"), deletedReport);
    }));
    EXPECT_TRUE(savedFirst);
    EXPECT_FALSE(openProject().isPlanModified());
    EXPECT_EQ(session().project, QStringLiteral("Demo"));
}

TEST_F(OpenVersionSwitch, CancelAtTheSaveQuestionChangesNothing)
{
    answers.answers = { { CProjMgmtView::kSaveQuestion, PromptAnswer::Cancel } };
    const std::vector<std::string> demoBefore = Names(QStringLiteral("Demo"));
    EXPECT_FALSE(OpenVersion([] {}));

    ASSERT_NE(answers.find(CProjMgmtView::kSaveQuestion), nullptr);
    ExpectDemoAsItWas(demoBefore);
}

} // namespace
} // namespace dravik::wizard
