/*
 * Produces the HTML page of a project's resources and runs the command that saves it. save()
 * checks that there is something to write, asks for the path, and only then has build() put the
 * page together from the stored records. The file itself is written by ProjectHtmlPage::save(),
 * whose result is handed back.
 */
#include "resources/resource_list_page.h"

#include "core/html/html_tables.h"
#include "core/html/project_html_page.h"
#include "core/prompt.h"
#include "core/session.h"

namespace dravik {

namespace {

// The two %s take the id and the name in that order, so build() must pass exactly these; the
// status cell has no placeholder and stays blank. The closing table tag ends a table that this
// text does not open itself.
constexpr const char16_t* kProjectRows
    = u"<tr> <font size = \"2\">\t\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>ID "
      u":</strong></font></td> \t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> "
      u"\t\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = "
      u"\"2\"><strong>Name :</strong></font></td> \t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = "
      u"\"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t\t<td "
      u"width=\"25%%\"><font size = \"2\"><strong>Current Status :</strong></font></td> \t\t\t\t\t\t\t\t\t<td "
      u"width=\"75%%\"><font size = \"2\">&nbsp;</font></td> \t\t\t\t\t\t\t\t\t</font></tr> "
      u"\t\t\t\t\t\t\t\t\t</table>";

} // namespace

const QString ResourceListPage::kNoResources
    = QStringLiteral("No resources were found to be saved. Try after adding and saving the resource list");
const QString ResourceListPage::kSavedQuestion = QStringLiteral(
    "The Project Resources has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?");

QString ResourceListPage::proposedName(const QString& project)
{
    return project + QStringLiteral("-resources.htm");
}

CHtmlPage ResourceListPage::build(const QString& project, const QString& userId, const CProjectInfo& info,
    const QList<CResourceRecord>& resources, const QDateTime& now)
{
    const QString title = QStringLiteral("Project Resources - ") + project;
    // The page is written from top to bottom, so the order of these calls is the order of its
    // sections; end() has to come last.
    CHtmlPage page;
    ProjectHtmlPage::begin(page, title, project, title);
    page.write(kProjectRows, { info.id, info.name });
    WriteResourceListHtml(page, resources);
    ProjectHtmlPage::end(page, userId, now);
    return page;
}

bool ResourceListPage::save(const QList<CResourceRecord>& stored, const PathQuestion& askPath, const QDateTime& now,
    const Session& s, const CProjectInfo& info)
{
    if (stored.isEmpty()) {
        showMessage(kNoResources, PromptIcon::Information);
        return false;
    }
    // A missing askPath counts as a cancelled question, and so does an empty path: both return
    // false without building the page or showing a message.
    const std::optional<QString> chosen = askPath ? askPath(proposedName(s.project)) : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return false;
    return ProjectHtmlPage::save(build(s.project, s.userId, info, stored, now), *chosen, kSavedQuestion);
}

} // namespace dravik
