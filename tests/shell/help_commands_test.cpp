#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "core/desktop_actions.h"
#include "shell/help_commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::HelpCommands;
using dravik::WebPage;

class RecordingDesktop final : public dravik::DesktopActions {
public:
    bool openFile(const QString& file) override
    {
        opened.append(file);
        return hasAssociation;
    }
    bool openUrl(const QUrl& url) override
    {
        urls.append(url.toString());
        return true;
    }
    std::optional<QString> chooseProgram(const QString& caption) override
    {
        captions.append(caption);
        return chosenProgram;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        started.append(program + u'|' + arguments.join(u'|'));
        return true;
    }

    bool hasAssociation = true;
    std::optional<QString> chosenProgram;
    QStringList opened, urls, captions, started;
};

class HelpCommandsTest : public shelltest::ShellTest {
protected:
    HelpCommandsTest() { previous = dravik::setDesktopActions(&desktop); }
    ~HelpCommandsTest() override { dravik::setDesktopActions(previous); }

    QString installDir() const { return QString::fromStdString(dir.path().string()) + u'/'; }
    void install(const QString& name)
    {
        QFile f(installDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }

    RecordingDesktop desktop;
    dravik::DesktopActions* previous = nullptr;
};

TEST_F(HelpCommandsTest, AMissingHelpFileIsReportedAndNothingOpens)
{
    HelpCommands::openHelpFile(installDir());
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().first().contains(QStringLiteral("Project Management.chm")));

    prompt.clear();
    install(HelpCommands::kHelpFileName);
    HelpCommands::openHelpFile(installDir());
    EXPECT_EQ(desktop.opened, QStringList{ installDir() + HelpCommands::kHelpFileName });
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(HelpCommandsTest, TheFaqPageOpensWithItsProgramOrOneTheUserPicks)
{
    install(HelpCommands::kFaqPageName);
    const QString page = installDir() + HelpCommands::kFaqPageName;
    HelpCommands::openFaqPage(installDir());
    EXPECT_EQ(desktop.opened, QStringList{ page });
    EXPECT_TRUE(desktop.captions.isEmpty());

    // No program for the page: "Open with..."; cancelled, nothing is started.
    desktop.hasAssociation = false;
    HelpCommands::openFaqPage(installDir());
    EXPECT_EQ(desktop.captions, QStringList{ QStringLiteral("Open with...") });
    EXPECT_TRUE(desktop.started.isEmpty());

    desktop.chosenProgram = QStringLiteral("/usr/bin/browser");
    HelpCommands::openFaqPage(installDir());
    EXPECT_EQ(desktop.started, QStringList{ QStringLiteral("/usr/bin/browser|") + page });
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(HelpCommandsTest, WebPagesOpenTheAddressesOfTheMakerSettings)
{
    QSettings().setValue(QStringLiteral("Maker/FaqPage"), QStringLiteral("https://faq.example/"));
    QSettings().setValue(QStringLiteral("Maker/WebSite"), QStringLiteral("https://maker.example/"));
    HelpCommands::openWebPage(WebPage::OnlineFaq);
    HelpCommands::openWebPage(WebPage::Maker);
    EXPECT_EQ(desktop.urls,
        (QStringList{ QStringLiteral("https://faq.example/"), QStringLiteral("https://maker.example/") }));
    EXPECT_FALSE(HelpCommands::address(WebPage::Product).isEmpty());
    EXPECT_FALSE(HelpCommands::address(WebPage::LanguageSupport).isEmpty());
}

} // namespace
