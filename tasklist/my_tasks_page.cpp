/*
 * Assembles an HTML page with a project's details and a user's tasks, and hands it over for
 * saving. build writes the parts strictly in page order into one CHtmlPage; save supplies its
 * input from the session and the open project.
 */
#include "tasklist/my_tasks_page.h"

#include "core/html/html_tables.h"
#include "core/model/open_project.h"
#include "core/html/project_html_page.h"
#include "core/session.h"

namespace dravik {

namespace {

// The three %s take the id, name and status in that order, and a literal percent sign is doubled.
// The text closes a table it doesn't open, so it has to follow the page's beginning.
constexpr const char16_t* kProjectRows
    = u"<tr> <font size = \"2\">\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>ID "
      u":</strong></font></td> "
      u"\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t</tr> "
      u"\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>Name "
      u":</strong></font></td> \t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> "
      u"\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = "
      u"\"2\"><strong>Current Status :</strong></font></td> \t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = "
      u"\"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t</font></tr> \t\t\t\t\t\t\t\t</table>";

} // namespace

// The %1 is still open here; save passes the text on unfilled.
const QString MyTasksPage::kSavedQuestion = QStringLiteral(
    "The Task list has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?");

QString MyTasksPage::proposedName(const QString& project)
{
    return project + QStringLiteral("-userplan.htm");
}

CHtmlPage MyTasksPage::build(const QString& project, const QString& userId, const CProjectInfo& info,
    const QDateTime& now, const CTaskList& tasks)
{
    CHtmlPage page;
    // Passing both values to one arg call replaces them in a single pass, so a user id containing
    // "%2" is left alone.
    ProjectHtmlPage::begin(page, QStringLiteral("My tasks in the project - ") + project, project,
        QStringLiteral("Tasks for %1 in Plan - %2").arg(userId, project));
    page.write(kProjectRows, { info.id, info.name, info.status });
    WriteTaskListHtml(page, false, userId, now, tasks);
    ProjectHtmlPage::end(page, userId, now);
    return page;
}

bool MyTasksPage::save(const QString& chosenPath, const QDateTime& now, const Session& s, COpenProject& project)
{
    return ProjectHtmlPage::save(
        build(s.project, s.userId, project.projectInfo(), now, project.taskList()), chosenPath, kSavedQuestion);
}

} // namespace dravik
