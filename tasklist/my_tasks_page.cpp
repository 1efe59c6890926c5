#include "tasklist/my_tasks_page.h"

#include "core/html_page.h"
#include "core/desktop_actions.h"
#include "core/html_tables.h"
#include "core/open_project.h"
#include "core/project_info_record.h"
#include "core/prompt.h"
#include "core/session.h"

namespace dravik {

namespace {

constexpr const char16_t* kHeaderTable
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
      u"width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td align=\"center\" "
      u"width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex Tembrel</font></p></td></tr></table>";

constexpr const char16_t* kProjectRows
    = u"<tr> <font size = \"2\">\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>ID "
      u":</strong></font></td> "
      u"\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t</tr> "
      u"\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>Name "
      u":</strong></font></td> \t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> "
      u"\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = "
      u"\"2\"><strong>Current Status :</strong></font></td> \t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = "
      u"\"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t</font></tr> \t\t\t\t\t\t\t\t</table>";

constexpr const char16_t* kFooter
    = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
      u"align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
      u"align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>";

} // namespace

const QString MyTasksPage::kCouldNotOpen
    = QStringLiteral("Could not open the File to save the plan as HTML. Try saving with another file name.");
const QString MyTasksPage::kSavedQuestion = QStringLiteral(
    "The Task list has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?");

QString MyTasksPage::ProposedName(const QString& project)
{
    return project + QStringLiteral("-userplan.htm");
}

QString MyTasksPage::WithExtension(const QString& path)
{
    return dravik::WithHtmExtension(path);
}

CHtmlPage MyTasksPage::Build(const QString& project, const QString& userId, const CProjectInfo& info,
    const QDateTime& now, const CTaskList& tasks)
{
    CHtmlPage page;
    page.begin(QStringLiteral("My tasks in the project - ") + project);
    page.write(kHeaderTable, { project });
    page.write(u"<hr>");
    page.write(u"<h3 align=\"center\">Tasks for %s in Plan - %s</h3>", { userId, project });
    page.write(u"<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>");
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\">");
    page.write(kProjectRows, { info.id, info.name, info.status });
    WriteTaskListHtml(page, false, userId, now, tasks);
    page.write(u"<hr>");
    page.write(kFooter, { userId, HtmlTableDate(now) });
    page.end();
    return page;
}

bool MyTasksPage::Save(const QString& chosenPath, const QDateTime& now, const Session& s, COpenProject& project)
{
    const QString path = WithExtension(chosenPath);
    const CHtmlPage page = Build(s.project, s.userId, project.projectInfo(), now, project.taskList());
    QString error;
    if (!page.save(path, &error)) {
        showMessage(kCouldNotOpen + QLatin1Char('\n') + error, PromptIcon::Information);
        return false;
    }
    if (prompt().message(QString(), kSavedQuestion.arg(path), PromptButtons::YesNo, PromptIcon::Information)
        == PromptAnswer::Yes)
        desktopActions().openFile(path);
    return true;
}

} // namespace dravik
