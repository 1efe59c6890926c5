// Keys typed through a real X server at full speed: an X server of its own (Xvfb, no window manager),
// the program on Qt's X11 platform, and the keys sent as the keyboard sends them (XTest), so that the
// X server itself decides which window gets each key while the grids' sheets open and close. The rest
// of the suite runs offscreen, where no window ever loses the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/text/resource_text.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_template.h"
#include "plan/proj_mgmt_view.h"
#include "plan/task_prop_sheet.h"
#include "resources/information_page.h"
#include "resources/resource_grid.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_loading.h"
#include "resources/resource_prop_sheet.h"
#include "shell/document_template.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "tests/plan/plan_fixture.h"
#include "tests/plan/sheet_give_up.h"
#include "tests/plan/xtest_keyboard.h"
#include "tests/support/temp_dir.h"
#include "widgets/grid_view.h"

extern char** environ;

namespace {

using dravik::CPlanGridModel;
using dravik::g_taskList;

// An Xvfb of this test program, on a display nobody else uses, reached with a cookie of its own.
class XServer {
public:
    XServer()
    {
        if (!std::filesystem::exists("/usr/bin/Xvfb") || !std::filesystem::exists("/usr/bin/xauth")) {
            m_failure = "Xvfb or xauth is not installed";
            return;
        }
        m_auth = (m_dir.path() / "xauthority").string();
        std::string cookie;
        std::FILE* random = std::fopen("/dev/urandom", "rb");
        for (int i = 0; i < 16 && random; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", std::fgetc(random) & 0xff);
            cookie += hex;
        }
        if (random)
            std::fclose(random);
        if (cookie.size() != 32) {
            m_failure = "no random cookie for the X server";
            return;
        }
        for (int attempt = 0; attempt < 20 && m_pid == 0; ++attempt) {
            const int number = 200 + (::getpid() + attempt * 37) % 700;
            if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            m_display = ":" + std::to_string(number);
            const std::string add = "xauth -q -f '" + m_auth + "' add " + m_display + " . " + cookie + " 2>/dev/null";
            if (std::system(add.c_str()) != 0) {
                m_failure = "xauth could not write the cookie";
                return;
            }
            start(number);
        }
        if (m_pid == 0 && m_failure.empty())
            m_failure = "no Xvfb could be started";
    }
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool running() const { return m_pid > 0; }
    const std::string& failure() const { return m_failure; }
    const std::string& display() const { return m_display; }
    const std::string& authority() const { return m_auth; }

private:
    void start(int number)
    {
        std::vector<std::string> args
            = { "Xvfb", m_display, "-nolisten", "tcp", "-auth", m_auth, "-screen", "0", "1600x1000x24" };
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&pid, "/usr/bin/Xvfb", &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0)
            return;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return; // the display was taken after all: the next one is tried
            if (std::filesystem::exists(socket)) {
                m_pid = pid;
                return;
            }
            ::usleep(20000);
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }

    testsupport::TempDir m_dir;
    std::string m_auth;
    std::string m_display;
    std::string m_failure;
    pid_t m_pid = 0;
};

// Stopped when the program ends.
XServer& server()
{
    static XServer server;
    return server;
}

// The application on the X server, made once; null when there is no X server.
QApplication* app()
{
    static QApplication* app = []() -> QApplication* {
        if (!server().running())
            return nullptr;
        ::setenv("DISPLAY", server().display().c_str(), 1);
        ::setenv("XAUTHORITY", server().authority().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "typing_x11_tests";
        static char* argv[] = { name, nullptr };
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("typing-x11-tests"));
        return new QApplication(argc, argv);
    }();
    return app;
}

// The keyboard of the test's X server.
class Keyboard : public plantest::XTestKeyboard {
public:
    Keyboard()
        : XTestKeyboard(server().display())
    {
    }
    // The pointer goes where no window of the program is: a key the X server has nowhere to send
    // is lost, not handed to whatever lies under the pointer.
    void parkPointer() { movePointer(1595, 995); }
    void typeText(const QString& text)
    {
        ASSERT_TRUE(XTestKeyboard::type(text.toStdU16String())) << text.toStdString();
    }
};

// Runs act each time a window of type W gets an event of type E, while it lives.
template <typename W, QEvent::Type E> class WhenEvent : public QObject {
public:
    explicit WhenEvent(std::function<void()> act)
        : m_act(std::move(act))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == E && qobject_cast<W*>(watched))
            m_act();
        return false;
    }

private:
    std::function<void()> m_act;
};

// Each time such a window gets the keyboard.
template <typename W> using WhenActive = WhenEvent<W, QEvent::WindowActivate>;
// Each time such a window is shown.
template <typename W> using WhenShown = WhenEvent<W, QEvent::Show>;

// Lets the program run until done() or a long time; a sheet still open then is given up, what its
// focused field held kept for the failure message.
QString runUntil(const std::function<bool()>& done)
{
    plantest::SheetGiveUp giveUp;
    giveUp.runUntil(done);
    return giveUp.leftOpen();
}

class TypingOnX11 : public plantest::PlanTest {
protected:
    void SetUp() override
    {
        if (!app())
            GTEST_SKIP() << "no X server for the test: " << server().failure();
        m_keyboard.emplace();
        if (!m_keyboard->ready())
            GTEST_SKIP() << "the X server has no XTest extension";
        m_keyboard->parkPointer();
    }

    // The main frame with the plan of six tasks, the grid's keyboard on the given row's name.
    void openPlan(int gridRow)
    {
        m_app.setWorkFolder(QString::fromStdString(m_dir.path().string()));
        dravik::registerPlanTemplate(m_app, m_app.windowContext(), {});
        m_frame = new dravik::CMainFrame(m_app);
        ASSERT_TRUE(m_frame->OnCreate());
        m_frame->setGeometry(0, 0, 1200, 800);
        m_frame->show();
        const char* names[] = { "Phase", "Walls", "Roof", "Doors", "Paint", "Garden" };
        for (int no = 1; no <= 6; ++no) {
            dravik::CTaskRecord t = Task(no, QString::fromLatin1(names[no - 1]), 100010 + no);
            seed(t);
            g_taskList.append(t);
        }
        m_app.docTemplate(dravik::kViewPlan)->openDocument(m_frame->mdiArea(), dravik::kViewPlan);
        m_view = qobject_cast<dravik::CProjMgmtView*>(m_app.docTemplate(dravik::kViewPlan)->findView());
        ASSERT_NE(m_view, nullptr);
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        dravik::CGridView* grid = m_view->grid();
        grid->setFocus();
        grid->setCurrentIndex(m_view->model()->index(gridRow - 1, CPlanGridModel::kName));
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
    }

    void TearDown() override
    {
        if (!m_frame)
            return;
        dravik::openProject().setPlanModified(false);
        m_app.closeAllDocuments();
        delete m_frame;
    }

    static std::vector<std::string> namesInRows(int firstRow, int count)
    {
        std::vector<std::string> names;
        for (int row = firstRow; row < firstRow + count; ++row) {
            const int at = g_taskList.indexOfRow(row);
            names.push_back(at < 0 ? std::string() : g_taskList.at(at).m_strName.toStdString());
        }
        return names;
    }

    std::optional<Keyboard> m_keyboard;
    testsupport::TempDir m_dir;
    dravik::CProjMgmtApp m_app;
    dravik::CMainFrame* m_frame = nullptr;
    dravik::CProjMgmtView* m_view = nullptr;
};

// Names with Return and Down between them, as a paste tool sends them: the first letter opens a
// sheet, the rest of the name and its Return come once the sheet has the keyboard, and the next row
// and name as soon as the sheet has gone, without a window manager to hand the keyboard back: the
// program must give it to the plan itself, before the sheet leaves the screen.
TEST_F(TypingOnX11, NamesTypedIntoThePlanAtFullSpeedArriveWhole)
{
    openPlan(7);
    const QStringList names{ QStringLiteral("Pour slab 1"), QStringLiteral("Pour slab 2"),
        QStringLiteral("Pour slab 3") };
    int sheets = 0;
    WhenActive<dravik::CTaskPropSheet> rest(
        [&] { m_keyboard->typeText(names.value(sheets++).mid(1) + QStringLiteral("\r")); });
    int next = 0;
    QTimer afterEachSheet;
    QObject::connect(&afterEachSheet, &QTimer::timeout, [&] {
        if (next < sheets && next + 1 < names.size() && !QApplication::activeModalWidget())
            m_keyboard->typeText(QStringLiteral("\v") + names[++next].left(1));
    });
    afterEachSheet.start(5);
    m_keyboard->typeText(names[0].left(1));
    const std::vector<std::string> expected{ "Pour slab 1", "Pour slab 2", "Pour slab 3" };
    const QString leftOpen = runUntil([&] { return namesInRows(7, 3) == expected; });
    EXPECT_TRUE(leftOpen.isNull()) << "a sheet was left open, its name " << leftOpen.toStdString();
    EXPECT_EQ(namesInRows(7, 3), expected);
}

// A sheet opened by a double click takes the keys typed while it opens, and the plan the Down typed
// after the Return that closes it.
TEST_F(TypingOnX11, KeysTypedAsADoubleClickOpensTheSheetReachIt)
{
    openPlan(7);
    dravik::CGridView* grid = m_view->grid();
    const QPoint at = grid->visualRect(m_view->model()->index(4, CPlanGridModel::kName)).center();
    // The keys come as the sheet is shown, before it has the keyboard: the X server sends them to
    // the plan behind it, which the sheet blocks.
    bool typed = false;
    WhenShown<dravik::CTaskPropSheet> type([&] {
        if (!typed)
            m_keyboard->typeText(QStringLiteral(" oak\r\v"));
        typed = true;
    });
    // The sheet runs until the keys close it; a sheet left waiting is given up.
    plantest::SheetGiveUp giveUp;
    const QPointF global = grid->viewport()->mapToGlobal(QPointF(at));
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    EXPECT_TRUE(typed) << "no sheet was shown";
    EXPECT_TRUE(giveUp.leftOpen().isNull()) << "the sheet was left open, its name " << giveUp.leftOpen().toStdString();
    runUntil([grid] { return grid->currentIndex().row() == 5; });
    EXPECT_EQ(namesInRows(5, 1)[0], "Paint oak");
    EXPECT_EQ(grid->currentIndex().row() + 1, 6) << "the Down after the Return moves the plan to the next row";
}

// Ids typed into the resource list's empty row: each opens "Add New Resource" with its first key, the
// rest and Escape come once the sheet has the keyboard, and the next id's first key as soon as the
// sheet has gone, which only the program hands the keyboard back to the grid for.
TEST_F(TypingOnX11, IdsTypedIntoTheResourceListAtFullSpeedArriveWhole)
{
    dravik::session().userRole = dravik::Session::kAdministrator;
    dravik::ResourceGridModel model;
    model.setBook(dravik::ResourceLoading::fromResourceList(
        dravik::ParseResourceText("<RE-SOURCE>\n<h,pl,Pia,Project Leader,1 u/d,9.000 /d,y,n,p@x>\n<RE-SOURCE_END>\n"),
        {}));
    dravik::CResourceGrid grid(dravik::openProject(), dravik::session());
    grid.setResourceModel(&model);
    QStringList ids;
    grid.m_runSheet = [&ids](dravik::CResourcePropSheet& sheet) {
        const int answer = sheet.exec();
        ids << sheet.informationPage()->idEdit()->text();
        return answer;
    };
    grid.setGeometry(0, 0, 900, 600);
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setCurrentIndex(model.index(3, 0));
    const QStringList typed{ QStringLiteral("Crane7"), QStringLiteral("Dolly") };
    int sheets = 0;
    WhenActive<dravik::CResourcePropSheet> rest(
        [&] { m_keyboard->typeText(typed.value(sheets++).mid(1) + QStringLiteral("\x1b")); });
    int next = 0;
    QTimer afterEachSheet;
    QObject::connect(&afterEachSheet, &QTimer::timeout, [&] {
        if (next < sheets && next + 1 < typed.size() && !QApplication::activeModalWidget())
            m_keyboard->typeText(typed[++next].left(1));
    });
    afterEachSheet.start(5);
    m_keyboard->typeText(typed[0].left(1));
    const QStringList expected{ QStringLiteral("Crane7"), QStringLiteral("Dolly") };
    const QString leftOpen = runUntil([&] { return ids.size() >= 2; });
    EXPECT_TRUE(leftOpen.isNull()) << "a sheet was left open, its ID " << leftOpen.toStdString();
    EXPECT_EQ(ids.join(u'|').toStdString(), expected.join(u'|').toStdString());
}

} // namespace
