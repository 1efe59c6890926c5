#include "shell/help_commands.h"

#include <QFileInfo>
#include <QUrl>

#include "core/desktop_actions.h"
#include "core/prompt.h"
#include "shell/maker_contact.h"

namespace dravik {

const QString HelpCommands::kHelpFileName = QStringLiteral("Project Management.chm");
const QString HelpCommands::kFaqPageName = QStringLiteral("dravik.htm");

namespace {

bool reportMissing(const QString& file)
{
    if (QFileInfo(file).isFile())
        return false;
    showMessage(QStringLiteral("The file '%1' could not be found, make sure the application is installed correctly.")
                    .arg(QFileInfo(file).absoluteFilePath()),
        PromptIcon::Information);
    return true;
}

} // namespace

void HelpCommands::openHelpFile(const QString& installDir)
{
    const QString file = installDir + kHelpFileName;
    if (reportMissing(file))
        return;
    if (!desktopActions().openFile(file))
        showMessage(
            QStringLiteral("No program is set up to show the help file '%1'.").arg(file), PromptIcon::Information);
}

void HelpCommands::openFaqPage(const QString& installDir)
{
    const QString page = installDir + kFaqPageName;
    if (reportMissing(page))
        return;
    if (desktopActions().openFile(page))
        return;
    const auto program = desktopActions().chooseProgram(QStringLiteral("Open with..."));
    if (!program)
        return;
    desktopActions().startProgram(*program, { QFileInfo(page).absoluteFilePath() });
}

QString HelpCommands::address(WebPage page)
{
    const MakerContact contact = MakerContact::load();
    switch (page) {
    case WebPage::OnlineFaq:
        return contact.faqPage;
    case WebPage::Product:
        return contact.productPage;
    case WebPage::Maker:
        return contact.webSite;
    case WebPage::LanguageSupport:
        return contact.familyPage;
    }
    return QString();
}

void HelpCommands::openWebPage(WebPage page)
{
    const QUrl url(address(page));
    if (url.isValid() && !url.isEmpty())
        desktopActions().openUrl(url);
}

} // namespace dravik
