/*
 * Opens the program's help file, its FAQ page and the maker's web pages through the desktop
 * actions, each with its own answer to a failure. A local file is checked for first and reported
 * when missing. A web page that the desktop can't open is tried again with the command the
 * registry holds for .htm files, which browserCommandLine turns into a line for that address.
 */
#include "shell/help_commands.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "core/files/desktop_actions.h"
#include "core/prompt.h"
#include "platform/registry/registry.h"
#include "shell/maker_contact.h"

namespace dravik {

const QString HelpCommands::kHelpFileName = QStringLiteral("Project Management.chm");
const QString HelpCommands::kFaqPageName = QStringLiteral("dravik.htm");

namespace {

bool reportMissing(const QString& file)
{
    // True means the user has been told and the caller should stop; a folder of that name counts
    // as missing too.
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
    // The name is appended as it is, so installDir must end with its separator.
    const QString file = installDir + kHelpFileName;
    if (reportMissing(file))
        return;
    desktopActions().openFile(file, nullptr, [file](bool opened) {
        if (!opened)
            showMessage(
                QStringLiteral("No program is set up to show the help file '%1'.").arg(file), PromptIcon::Information);
    });
}

void HelpCommands::openFaqPage(const QString& installDir)
{
    const QString page = installDir + kFaqPageName;
    if (reportMissing(page))
        return;
    desktopActions().openFile(page, nullptr, [page](bool opened) {
        if (opened)
            return;
        // When the page doesn't open, the user picks a program for it; leaving that choice empty
        // ends the attempt without a message.
        const auto program = desktopActions().chooseProgram(QStringLiteral("Open with..."));
        if (!program)
            return;
        desktopActions().startProgram(*program, { QFileInfo(page).absoluteFilePath() });
    });
}

QString HelpCommands::address(WebPage page)
{
    // Loaded anew for each address asked for, so nothing is kept between calls.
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

QString HelpCommands::browserCommandLine(const QString& registered, const QString& address)
{
    // The registry's value buffer: a longer command, or one the address would overrun, is refused.
    constexpr qsizetype kLineLimit = 260;
    if (registered.size() >= kLineLimit)
        return QString();
    QString line = registered;
    // The quoted placeholder is looked for first so that its opening quote is cut as well.
    // Whatever follows the placeholder is dropped: "web.exe" -open "%1" -x becomes "web.exe"
    // -open, then the address. A command without a placeholder just gets the address at its end.
    qsizetype cut = line.indexOf(QStringLiteral("\"%1\""));
    if (cut < 0)
        cut = line.indexOf(QStringLiteral("%1"));
    if (cut >= 0)
        line.truncate(cut);
    line += u' ' + address;
    // At most 259 characters pass; an empty result tells the caller to start nothing.
    return line.size() < kLineLimit ? line : QString();
}

void HelpCommands::openWebPage(WebPage page)
{
    const QUrl url(address(page));
    if (!url.isValid() || url.isEmpty())
        return;
    desktopActions().openUrl(url, nullptr, [url](bool opened) {
        if (!opened)
            openWithRegisteredBrowser(url);
    });
}

void HelpCommands::openWithRegisteredBrowser(const QUrl& url)
{
    // Two steps: the default value under .htm names the file type, and that type's
    // shell\open\command key holds the command. If either is absent, nothing is started and no
    // message appears.
    const auto type = registry::Registry::getString(registry::Root::ClassesRoot, ".htm", "");
    if (!type || type->empty())
        return;
    const auto command
        = registry::Registry::getString(registry::Root::ClassesRoot, *type + "\\shell\\open\\command", "");
    if (!command)
        return;
    const QStringList words
        // Fully encoded, the address holds no blank or quote that could split it into more words.
        = QProcess::splitCommand(
            browserCommandLine(QString::fromStdString(*command), url.toString(QUrl::FullyEncoded)));
    // A refused command line is empty and splits into no words, so it ends here, before
    // words.first() would need one.
    if (words.isEmpty())
        return;
    desktopActions().startProgram(words.first(), words.mid(1));
}

} // namespace dravik
