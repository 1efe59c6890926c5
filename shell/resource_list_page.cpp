/*
 * Writes the project's resource list as an HTML page to a file the user names. Save checks that
 * there are resources, asks for a path, has Build compose the page in memory, writes it and then
 * offers to open it. Build takes its data as parameters, whereas Save reads the project and user
 * from the session and the project information from a global, so both must be current when Save is
 * called.
 */
#include "shell/resource_list_page.h"

#include "core/html_page.h"
#include "core/desktop_actions.h"
#include "core/html_tables.h"
#include "core/project_info_record.h"
#include "core/prompt.h"
#include "core/session.h"

namespace dravik {

namespace {

constexpr const char16_t* kHeaderTable
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
      u"width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td align=\"center\" "
      u"width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex Tembrel</font></p></td></tr></table>";

// Has two placeholders, the id and the name; the status cell is fixed blank. The text ends with
// the closing table tag, so the caller must have opened the table.
constexpr const char16_t* kProjectRows
    = u"<tr> <font size = \"2\">\t\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>ID "
      u":</strong></font></td> \t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> "
      u"\t\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = "
      u"\"2\"><strong>Name :</strong></font></td> \t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = "
      u"\"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t\t<td "
      u"width=\"25%%\"><font size = \"2\"><strong>Current Status :</strong></font></td> \t\t\t\t\t\t\t\t\t<td "
      u"width=\"75%%\"><font size = \"2\">&nbsp;</font></td> \t\t\t\t\t\t\t\t\t</font></tr> "
      u"\t\t\t\t\t\t\t\t\t</table>";

constexpr const char16_t* kFooter
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
      u"align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
      u"align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>";

} // namespace

const QString ResourceListPage::kNoResources
    = QStringLiteral("No resources were found to be saved. Try after adding and saving the resource list");
const QString ResourceListPage::kCouldNotOpen
    = QStringLiteral("Could not open the File to save the plan as HTML. Try saving with another file name.");
// The marker %1 is filled by QString::arg with the final path, unlike the page templates, which
// use %s.
const QString ResourceListPage::kSavedQuestion = QStringLiteral(
    "The Project Resources has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?");

// For project "Alpha" the proposal is "Alpha-resources.htm".
QString ResourceListPage::ProposedName(const QString& project)
{
    return project + QStringLiteral("-resources.htm");
}

QString ResourceListPage::WithExtension(const QString& path)
{
    return dravik::WithHtmExtension(path);
}

CHtmlPage ResourceListPage::Build(const QString& project, const QString& userId, const CProjectInfo& info,
    const QList<CResourceRecord>& resources, const QDateTime& now)
{
    CHtmlPage page;
    page.begin(QStringLiteral("Project Resources - ") + project);
    page.write(kHeaderTable, { project });
    page.write(u"<hr>");
    page.write(u"<h3 align=\"center\">Project Resources - %s</h3>", { project });
    page.write(u"<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>");
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\">");
    // Closes the table opened by the write just before, so these two calls must stay together and
    // come ahead of the resource list.
    page.write(kProjectRows, { info.id, info.name });
    WriteResourceListHtml(page, resources);
    page.write(u"<hr>");
    page.write(kFooter, { userId, HtmlTableDate(now) });
    page.end();
    return page;
}

// Returns true once the file is written, whatever the user answers about viewing it. An empty list
// and a failed write each show a message and return false; a cancelled path question returns false
// silently.
bool ResourceListPage::Save(const QList<CResourceRecord>& stored, const PathQuestion& askPath, const QDateTime& now)
{
    if (stored.isEmpty()) {
        showMessage(kNoResources, PromptIcon::Information);
        return false;
    }
    const Session& s = session();
    // A missing path question counts as cancelled, since calling an empty std::function would
    // throw.
    const std::optional<QString> chosen = askPath ? askPath(ProposedName(s.project)) : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return false;
    // The extension is added before saving, so the closing question and the viewer use the name
    // really written.
    const QString path = WithExtension(*chosen);
    QString error;
    if (!Build(s.project, s.userId, g_projectInfo, stored, now).save(path, &error)) {
        showMessage(kCouldNotOpen + QLatin1Char('\n') + error, PromptIcon::Information);
        return false;
    }
    if (prompt().message(QString(), kSavedQuestion.arg(path), PromptButtons::YesNo, PromptIcon::Information)
        == PromptAnswer::Yes)
        desktopActions().openFile(path);
    return true;
}

} // namespace dravik
