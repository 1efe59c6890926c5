#include "tests/app/program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QTest>

#include "app/window_families.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "platform/registry/registry.h"
#include "shell/install_dir.h"
#include "shell/main_frame.h"

namespace apptest {

namespace {

// The offscreen screen of a small desktop, 1024 by 768 at 96 dots an inch, for every test here.
QString smallScreenPlatform()
{
    const QString file = QStringLiteral(DRAVIK_TEST_HOME "/offscreen-1024x768.json");
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Every test program of this folder writes the file as it starts, while others, run in parallel, are
    // reading it: a file truncated under a reader makes Qt abort on an empty configuration, so it is
    // replaced whole.
    QSaveFile config(file);
    if (config.open(QIODevice::WriteOnly)) {
        config.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.commit();
    }
    return QStringLiteral("offscreen:configfile=") + file;
}

} // namespace

QApplication& app()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", smallScreenPlatform().toLocal8Bit());
        return new QApplication(argc, argv);
    }();
    return *instance;
}

namespace {

testsupport::StandinProcess::Options demoOptions(const std::string& adminAs)
{
    testsupport::StandinProcess::Options options;
    options.demo = true;
    options.adminAs = adminAs;
    return options;
}

} // namespace

Program::Program(const std::string& adminAs)
    : m_standin(demoOptions(adminAs))
    , m_scope(prompt)
{
    app();
    // The walk over every dialog opens Configure Server, whose search must only ask this machine.
    registry::Registry::setString(
        registry::Root::CurrentUser, "Software\\Velmora\\VelmoraOmbrix", "DiscoveryAddress", "127.0.0.1");
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = m_standin.port();
    s.userId = QString::fromStdString(m_admin.userId());
    s.password = QString::fromStdString(m_admin.password());
    s.project = QStringLiteral("Demo");
    // The program's own files (templates, configuration) where start-up finds them.
    s.appDir = dravik::InstallDir::locate();
    int role = 0;
    EXPECT_TRUE(dravik::CServerCall().Login(s.project, s.userId, s.password, role)) << role;
    s.userRole = role;

    dravik::registerWindowFamilies(m_app);
    m_app.setWorkFolder(QString::fromStdString(m_work.path().string()));
    m_frame = new dravik::CMainFrame(m_app);
    EXPECT_TRUE(m_frame->OnCreate());
    m_app.setMainFrame(m_frame);
    m_frame->resize(1024, 768);
    m_frame->show();
    QApplication::setActiveWindow(m_frame);
    m_frame->OnOpenProjectViews();
    settle();
}

Program::~Program()
{
    m_app.closeAllDocuments();
    QApplication::processEvents();
    delete m_frame;
}

void Program::settle()
{
    // The plan window closes on a posted call, and the window it makes way for opens after it.
    for (int i = 0; i < 5; ++i)
        QTest::qWait(20);
}

bool Program::choose(int commandId)
{
    m_frame->updateCommandUi();
    QAction* action = m_frame->commandAction(commandId);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    settle();
    m_frame->updateCommandUi();
    return true;
}

QList<QMenu*> Program::visibleMenus() const
{
    QList<QMenu*> menus;
    for (QAction* top : m_frame->menuBar()->actions())
        if (top->menu() && top->isVisible())
            menus.append(top->menu());
    return menus;
}

QList<QAction*> visibleItems(const QMenu& menu)
{
    QList<QAction*> items;
    for (QAction* a : menu.actions())
        if (!a->isSeparator() && a->isVisible())
            items.append(a);
    return items;
}

QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return QChar();
}

} // namespace apptest
