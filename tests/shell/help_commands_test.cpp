#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QTextStream>

#include "core/files/desktop_actions.h"
#include "core/files/desktop_hand_over.h"
#include "platform/registry/registry.h"
#include "shell/about_dlg.h"
#include "shell/desktop_services.h"
#include "shell/help_commands.h"
#include "tests/platform/env_guard.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/temp_registry.h"
#include "widgets/link_label.h"

namespace {

using dravik::HelpCommands;
using dravik::WebPage;

class HelpCommandsTest : public shelltest::ShellTest {
protected:
    QString installDir() const { return QString::fromStdString(m_dir.path().string()) + u'/'; }
    void install(const QString& name)
    {
        QFile f(installDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }

    testsupport::FakeDesktop m_desktop;
};

TEST_F(HelpCommandsTest, AMissingHelpFileIsReportedAndNothingOpens)
{
    HelpCommands::openHelpFile(installDir());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts().first().contains(QStringLiteral("Project Management.chm")));

    m_prompt.clear();
    install(HelpCommands::kHelpFileName);
    HelpCommands::openHelpFile(installDir());
    EXPECT_EQ(m_desktop.opened, QStringList{ installDir() + HelpCommands::kHelpFileName });
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

TEST_F(HelpCommandsTest, TheFaqPageOpensWithItsProgramOrOneTheUserPicks)
{
    install(HelpCommands::kFaqPageName);
    const QString page = installDir() + HelpCommands::kFaqPageName;
    HelpCommands::openFaqPage(installDir());
    EXPECT_EQ(m_desktop.opened, QStringList{ page });
    EXPECT_TRUE(m_desktop.captions.isEmpty());

    // No program for the page: "Open with..."; cancelled, nothing is started.
    m_desktop.opensFiles = false;
    HelpCommands::openFaqPage(installDir());
    EXPECT_EQ(m_desktop.captions, QStringList{ QStringLiteral("Open with...") });
    EXPECT_TRUE(m_desktop.started.isEmpty());

    m_desktop.chosenProgram = QStringLiteral("/usr/bin/browser");
    HelpCommands::openFaqPage(installDir());
    EXPECT_EQ(m_desktop.started, QStringList{ QStringLiteral("/usr/bin/browser|") + page });
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

TEST_F(HelpCommandsTest, WebPagesOpenTheAddressesOfTheMakerSettings)
{
    QSettings().setValue(QStringLiteral("Maker/FaqPage"), QStringLiteral("https://faq.example/"));
    QSettings().setValue(QStringLiteral("Maker/WebSite"), QStringLiteral("https://maker.example/"));
    HelpCommands::openWebPage(WebPage::OnlineFaq);
    HelpCommands::openWebPage(WebPage::Maker);
    EXPECT_EQ(m_desktop.urls,
        (QStringList{ QStringLiteral("https://faq.example/"), QStringLiteral("https://maker.example/") }));
    EXPECT_FALSE(HelpCommands::address(WebPage::Product).isEmpty());
    EXPECT_FALSE(HelpCommands::address(WebPage::LanguageSupport).isEmpty());
}

// The real desktop, with the user's choices and the programs it starts recorded instead of done.
class DesktopWithoutDialogs final : public dravik::DesktopServices {
public:
    std::optional<QString> chooseProgram(const QString& caption) override
    {
        captions.append(caption);
        return std::nullopt;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        started.append(program + u'|' + arguments.join(u'|'));
        return true;
    }
    QStringList captions, started;
};

// A fake xdg-open first on PATH: it notes what it was asked to open and ends with the given status
// after the given seconds, as the real one does when it finds no program (3) or opens the target (0),
// at once or once the desktop has been slow to say.
class FakeXdgOpen {
public:
    FakeXdgOpen(int status, int seconds)
        : m_folder(QString::fromStdString(m_dir.path().string()))
        , m_path("PATH", (m_folder + u':' + qEnvironmentVariable("PATH")).toLocal8Bit().constData())
    {
        QFile script(m_folder + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        QTextStream(&script) << "#!/bin/sh\necho \"$@\" >> '" << m_folder << "/asked'\nsleep " << seconds << "\nexit "
                             << status << "\n";
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList asked() const
    {
        QFile f(m_folder + QStringLiteral("/asked"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    testsupport::TempDir m_dir;
    QString m_folder;
    EnvGuard m_path;
};

// Every opener handed a target has ended and its answer was heard; the wait is only as long as the
// openers take (the cap only keeps a lost one from holding the suite).
bool openersEnded()
{
    return QTest::qWaitFor([] { return dravik::desktopHelpersStillRunning() == 0; }, 60000);
}

// The FAQ page, a web page and the about box's link, handed to the real desktop: only the opener's
// exit decides, however late it comes. A failure takes the fallbacks ("Open with...", the browser
// registered for ".htm" pages, the link's message) whenever it is said; success marks the link
// visited; nothing is concluded before the opener has ended, and the commands return at once.
TEST_F(HelpCommandsTest, TheDesktopsOpenerIsHeardOutHoweverLateItFails)
{
    DesktopWithoutDialogs real;
    dravik::setDesktopActions(&real);
    testsupport::TempRegistry registry;
    registry::Registry::setString(registry::Root::ClassesRoot, ".htm", "", "htmlfile");
    registry::Registry::setString(
        registry::Root::ClassesRoot, "htmlfile\\shell\\open\\command", "", "\"/opt/browser\" -nohome \"%1\"");
    QSettings().setValue(QStringLiteral("Maker/WebSite"), QStringLiteral("https://maker.example/"));
    install(HelpCommands::kFaqPageName);
    const QString page = installDir() + HelpCommands::kFaqPageName;

    const struct {
        const char* name;
        int status;
        int seconds;
    } cases[] = { { "fails after 4 s", 3, 4 }, { "fails at once", 3, 0 }, { "opens", 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        real.captions.clear();
        real.started.clear();
        m_prompt.clear();
        FakeXdgOpen xdgOpen(c.status, c.seconds);
        dravik::CAboutDlg about;
        about.show();
        HelpCommands::openFaqPage(installDir());
        HelpCommands::openWebPage(WebPage::Maker);
        QTest::mouseClick(about.webLink(), Qt::LeftButton);
        EXPECT_TRUE(real.captions.isEmpty());
        EXPECT_TRUE(real.started.isEmpty());
        EXPECT_FALSE(about.webLink()->GetVisited());
        EXPECT_TRUE(m_prompt.texts().isEmpty());

        ASSERT_TRUE(openersEnded());
        QStringList asked = xdgOpen.asked();
        asked.sort();
        EXPECT_EQ(asked,
            (QStringList{ page, QStringLiteral("https://maker.example/"), QStringLiteral("https://maker.example/") }));
        if (c.status != 0) {
            EXPECT_EQ(real.captions, QStringList{ QStringLiteral("Open with...") });
            EXPECT_EQ(real.started, QStringList{ QStringLiteral("/opt/browser|-nohome|https://maker.example/") });
            EXPECT_FALSE(about.webLink()->GetVisited());
            EXPECT_EQ(m_prompt.texts(), QStringList{ dravik::CLinkLabel::kCouldNotOpen });
        } else {
            EXPECT_TRUE(real.captions.isEmpty());
            EXPECT_TRUE(real.started.isEmpty());
            EXPECT_TRUE(about.webLink()->GetVisited());
            EXPECT_TRUE(m_prompt.texts().isEmpty());
        }
    }
}

TEST(BrowserCommandLine, IsCutAtThePlaceholderAndTakesTheAddress)
{
    const QString address = QStringLiteral("https://a.example/");
    const struct {
        const char* registered;
        const char* line;
    } cases[] = {
        { "\"C:/browser.exe\" -nohome \"%1\"", "\"C:/browser.exe\" -nohome  https://a.example/" },
        { "/usr/bin/browser %1 -new", "/usr/bin/browser  https://a.example/" },
        { "/usr/bin/browser", "/usr/bin/browser https://a.example/" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            HelpCommands::browserCommandLine(QString::fromLatin1(c.registered), address), QString::fromLatin1(c.line))
            << c.registered;
    EXPECT_TRUE(HelpCommands::browserCommandLine(QString(300, u'x'), address).isEmpty());
    EXPECT_TRUE(HelpCommands::browserCommandLine(QString(250, u'x'), address).isEmpty());
}

} // namespace
