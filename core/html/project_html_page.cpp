/*
 * Writes the frame that saved project pages share and carries out the save itself. A caller runs
 * begin(), adds its rows, closes the information table that begin() leaves open, writes its body,
 * then calls end() and finally save(). No state is held here between these steps; everything
 * gathers in the CHtmlPage passed to each.
 */
#include "core/html/project_html_page.h"

#include "core/files/desktop_actions.h"
#include "core/html/html_tables.h"
#include "core/prompt.h"

namespace dravik {

namespace {

constexpr const char16_t* kHeaderTable
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
      u"width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td align=\"center\" "
      u"width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex Tembrel</font></p></td></tr></table>";

constexpr const char16_t* kFooter
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
      u"align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
      u"align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>";

} // namespace

const QString ProjectHtmlPage::kCouldNotOpen
    = QStringLiteral("Could not open the File to save the plan as HTML. Try saving with another file name.");

void ProjectHtmlPage::begin(CHtmlPage& page, const QString& title, const QString& project, const QString& heading)
{
    page.begin(title);
    page.write(kHeaderTable, { project });
    page.write(u"<hr>");
    page.write(u"<h3 align=\"center\">%s</h3>", { heading });
    page.write(u"<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>");
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\">");
}

void ProjectHtmlPage::end(CHtmlPage& page, const QString& userId, const QDateTime& now)
{
    page.write(u"<hr>");
    page.write(kFooter, { userId, htmlTableDate(now) });
    page.end();
}

// Needs a page kept whole, since CHtmlPage::save writes only the bytes the page still holds.
bool ProjectHtmlPage::save(const CHtmlPage& page, const QString& chosenPath, const QString& savedQuestion)
{
    // Settled first, so the file written, the path in the question and the file opened are the
    // same one: "plan" becomes "plan.htm" for all three.
    const QString path = withHtmExtension(chosenPath);
    QString error;
    if (!page.save(path, &error)) {
        showMessage(kCouldNotOpen + QLatin1Char('\n') + error, PromptIcon::Information);
        return false;
    }
    if (prompt().message(QString(), savedQuestion.arg(path), PromptButtons::YesNo, PromptIcon::Information)
        == PromptAnswer::Yes)
        desktopActions().openFile(path);
    // The page is written by now, so declining to open it still counts as success.
    return true;
}

} // namespace dravik
