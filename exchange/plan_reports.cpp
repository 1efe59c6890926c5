/*
 * Builds three HTML reports of a project and handles the rights check, the questions and the
 * messages around them. The three kinds share one generator, make, which page runs into memory and
 * write runs into a file; save wraps write with the extension, the messages and the offer to open
 * the result. The data come in two steps: fromOpenProject fills everything but the resources, and
 * prepare reads those, so a resources or summary report saved without prepare would list none. The
 * tasks are borrowed from the open project, which must therefore outlive the data.
 */
#include "exchange/plan_reports.h"

#include "core/html/html_page.h"
#include "core/server/attachment_opener.h"
#include "core/html/html_tables.h"
#include "core/model/open_project.h"
#include "core/model/plan_read_rule.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/model/resource_record.h"
#include "core/session.h"
#include "core/text/wire_time.h"

namespace dravik {

namespace {

// The tasks a report lists: none unless the data name them.
const CTaskList& tasksOf(const PlanReportData& data)
{
    // Static because a reference to it is returned: a local list would be gone before the caller
    // read it.
    static const CTaskList none;
    return data.tasks ? *data.tasks : none;
}

// The links find their target by exact text, blanks and letter case included: the first one leads
// to the anchor named in kInformationAnchor, so a change to either name must be made in both.
constexpr const char16_t* kNavigation = u"<p align=\"left\"><a href=\"#Project Information\">Project Information</a> "
                                        u"<a href=\"#Task List\">Task List</a> <a href=\"#Resource List\">Resource "
                                        u"List</a></p>";

constexpr const char16_t* kInformationAnchor
    = u"<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>";

// The texts that differ by kind, in Latin-1. The %1 in fileName takes the project's ID and the one
// in completion the path written; title and heading end in a dash and a blank because make appends
// the ID to them.
struct ReportTexts {
    const char* fileName;
    const char* title;
    const char* heading;
    const char* openFailure;
    const char* completion;
};

const ReportTexts& textsOf(PlanReportKind kind)
{
    static const ReportTexts resources{ "%1-resources.htm", "Project Resources - ", "Project Resources - ",
        "Could not open the File the save the plan as HTML. Try saving with another file name.",
        "The Project Resources has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?" };
    static const ReportTexts summary{ "%1-details.htm", "Project Details - ", "Project Summary - ",
        "Could not open the file. Try again with another file name.",
        "The Project Plan has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?" };
    static const ReportTexts plan{ "%1-plan.htm", "Project Plan - ", "Project Plan - ",
        "Could not open the File the save the plan as HTML. Try saving with another file name.",
        "The Project Plan has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?" };
    // Plan leaves the switch and is returned below it, which also gives a value outside the
    // enumeration a valid set of texts.
    switch (kind) {
    case PlanReportKind::Resources:
        return resources;
    case PlanReportKind::Summary:
        return summary;
    case PlanReportKind::Plan:
        break;
    }
    return plan;
}

// The project's dates are calendar dates, stored at their writer's midnight.
QString dateText(const QDateTime& time)
{
    // An invalid time is handed on as it is, with no day taken from it; a valid one is reduced to
    // its day first, so its time of day doesn't reach the table.
    return htmlTableDate(time.isValid() ? WireTime::midnightOf(WireTime::dayOf(time)) : time);
}

void writeShortProjectBlock(CHtmlPage& page, const PlanReportData& data)
{
    page.write(kInformationAnchor);
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\">");
    const std::pair<const char16_t*, QString> rows[] = {
        { u"ID :", data.info.id },
        { u"Name :", data.info.name },
        { u"Current Status :", data.info.status },
    };
    for (const auto& [label, value] : rows) {
        page.write(u"<tr><td width=\"25%%\"><font size=\"2\"><strong>");
        page.write(label);
        // The non-breaking space keeps the cell from being empty when the value is.
        page.write(u"</strong></font></td><td width=\"75%%\"><font size=\"2\">%s&nbsp;</font></td></tr>", { value });
    }
    page.write(u"</table>");
}

void writeInformationTable(CHtmlPage& page, const CProjectInfo& info)
{
    page.write(u"<table border=\"0\" cellpadding=\"2\" cellspacing=\"1\" width=\"70%%\">");
    // The budget is given in fixed notation: 1250000 reads 1250000.000, where the default format
    // would make it 1.25e+06.
    const std::pair<const char16_t*, QString> rows[] = {
        { u"ID :", info.id },
        { u"Name :", info.name },
        { u"Type :", info.type },
        { u"Current Status :", info.status },
        { u"Scope Statement :", info.scope },
        { u"Purpose Statement :", info.purpose },
        { u"Assumptions :", info.assumptions },
        { u"Other Information :", info.otherInfo },
        { u"Defect Tracking Project :", info.defectProject },
        { u"Minimum Team Size :", QString::number(info.minTeamSize) },
        { u"Maximum Team size :", QString::number(info.maxTeamSize) },
        { u"Contract Info :", info.contract },
        { u"Customer Details :", info.customer },
        { u"Estimated Person Months :", QString::number(info.personMonths) },
        { u"Estimated Budget :", QString::number(info.budget, 'f', 3) },
        { u"Project Start Date", dateText(info.start) },
        { u"Project End Date", dateText(info.end) },
    };
    // Each row but the first closes the one before it, and the last is closed together with the
    // table after the loop. Of the 17 rows, 16 are closed inside the loop.
    bool first = true;
    for (const auto& [label, value] : rows) {
        page.write(first ? u"<tr>" : u"</tr><tr>");
        first = false;
        page.write(u"<td width=\"25%%\" bgcolor=\"#C0C0C0\"><font size=\"2\"><strong>");
        page.write(label);
        page.write(u"</strong></font></td><td width=\"75%%\">%s&nbsp;</td>", { value });
    }
    page.write(u"</tr></table>");
}

} // namespace

const QString CPlanReports::kNoResources
    = QStringLiteral("No resources were found to be saved. Try after adding and saving the resource list");
const QString CPlanReports::kSaveFirst
    = QStringLiteral("Would you like to save the plan before saving it as HTML document?");

PlanReportData PlanReportData::fromOpenProject(const Session& session, COpenProject& project)
{
    PlanReportData data;
    data.projectId = session.project;
    data.userId = session.userId;
    data.info = project.projectInfo();
    // A pointer, not a copy: a change to the project's tasks before the report is written shows in
    // it.
    data.tasks = &project.taskList();
    data.now = QDateTime::currentDateTime();
    // Taken from now rather than from a second look at the clock, so the two can't fall on either
    // side of midnight.
    data.today = data.now.date();
    return data;
}

QString CPlanReports::defaultFileName(PlanReportKind kind, const QString& projectId)
{
    return QString::fromLatin1(textsOf(kind).fileName).arg(projectId);
}

QString CPlanReports::withHtmExtension(const QString& path)
{
    // The qualifier matters: unqualified, the name would find this member and call itself without
    // end.
    return dravik::withHtmExtension(path);
}

CHtmlPage CPlanReports::page(PlanReportKind kind, const PlanReportData& data)
{
    CHtmlPage page;
    make(kind, data, page);
    return page;
}

bool CPlanReports::write(PlanReportKind kind, const QString& path, const PlanReportData& data, QString* error,
    const TaskRowsProgress& progress)
{
    // make returns nothing, so a stop isn't learned from it here; the result is saveAsMade's
    // alone.
    return CHtmlPage::saveAsMade(
        path, [&](CHtmlPage& page) { make(kind, data, page, progress); }, error);
}

// Only the task rows report progress: a resources report never calls it and so can't be stopped
// through it. After a stop the remaining sections are still run, on a page that is given up.
void CPlanReports::make(
    PlanReportKind kind, const PlanReportData& data, CHtmlPage& page, const TaskRowsProgress& progress)
{
    const ReportTexts& texts = textsOf(kind);
    page.begin(QString::fromLatin1(texts.title) + data.projectId);
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
               u"width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td "
               u"align=\"center\" width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex "
               u"Tembrel</font></p></td></tr></table>",
        { data.projectId });
    page.write(u"<hr>");
    page.write(u"<h3 align=\"center\">%s</h3>", { QString::fromLatin1(texts.heading) + data.projectId });
    switch (kind) {
    case PlanReportKind::Resources:
        writeShortProjectBlock(page, data);
        WriteResourceListHtml(page, data.resources);
        break;
    case PlanReportKind::Summary:
        page.write(kNavigation);
        page.write(kInformationAnchor);
        writeInformationTable(page, data.info);
        page.write(kNavigation);
        WriteTaskListHtml(page, true, QLatin1String(kAllTasks), data.now, tasksOf(data), progress);
        page.write(kNavigation);
        WriteResourceListHtml(page, data.resources);
        page.write(kNavigation);
        break;
    case PlanReportKind::Plan:
        writeShortProjectBlock(page, data);
        WriteTaskListHtml(page, false, QLatin1String(kAllTasks), data.now, tasksOf(data), progress);
        break;
    }
    page.write(u"<hr>");
    // dateText takes a date with a time, so today is given a midnight.
    page.write(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
               u"align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
               u"align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>",
        { data.userId, dateText(QDateTime(data.today, QTime(0, 0))) });
    page.end();
}

bool CPlanReports::mayWrite(PlanReportKind kind, const Session& s, const COpenProject& project)
{
    // Comes before the roles: with no project open, even an administrator is refused.
    if (s.project.isEmpty())
        return false;
    if (s.userRole == Session::kAdministrator || s.userRole == Session::kProjectManager)
        return true;
    // From here on only project leaders remain; the summary needs right 0 alone, although it lists
    // the resources too.
    if (s.userRole != Session::kProjectLeader)
        return false;
    // Right 1 lets leaders modify resources, right 0 the plan.
    return project.userRights()[kind == PlanReportKind::Resources ? 1 : 0];
}

bool CPlanReports::showsPlan(PlanReportKind kind)
{
    return kind != PlanReportKind::Resources;
}

bool CPlanReports::prepare(
    PlanReportKind kind, PlanReportData& data, const COpenProject& project, const std::function<void()>& savePlan)
{
    // Asked first, so a refused summary costs no read of the resources.
    if (showsPlan(kind) && PlanReadRule::refuses(project, PlanReadRule::kSavedAsHtml))
        return false;
    switch (kind) {
    case PlanReportKind::Resources:
    case PlanReportKind::Summary: {
        // A report without the resources it could not read would pass for the project's own.
        const RecordRead<QList<CResourceRecord>> read = GetResourceList();
        if (!read) {
            showMessage(recordReadFailureText(QStringLiteral("resource list"), read.reason()), PromptIcon::Warning);
            return false;
        }
        data.resources = read.value();
        if (kind == PlanReportKind::Resources && data.resources.isEmpty()) {
            showMessage(kNoResources, PromptIcon::Information);
            return false;
        }
        return true;
    }
    case PlanReportKind::Plan:
        // The question comes only for a modified plan. savePlan is tested last because calling an
        // empty function would throw; its outcome isn't known here, and the report goes ahead
        // after either answer.
        if (project.isPlanModified()
            && prompt().message(QString(), kSaveFirst, PromptButtons::YesNo, PromptIcon::Information)
                == PromptAnswer::Yes
            && savePlan)
            savePlan();
        return true;
    }
    return true;
}

QString CPlanReports::save(
    PlanReportKind kind, const QString& chosenPath, const PlanReportData& data, const TaskRowsProgress& progress)
{
    const ReportTexts& texts = textsOf(kind);
    const QString path = withHtmExtension(chosenPath);
    QString error;
    // write returns false both for a failure and for a stop; this flag tells them apart. If
    // progress refuses at row 40 of 200, stopped becomes true and save returns an empty text
    // without a message. With no progress given, it stays false and the write goes on.
    bool stopped = false;
    const TaskRowsProgress heard = [&](qsizetype done, qsizetype of) {
        stopped = progress && !progress(done, of);
        return !stopped;
    };
    if (!write(kind, path, data, &error, heard)) {
        // The user stopped it: nothing failed, and nothing was written.
        if (stopped)
            return QString();
        showMessage(QString::fromLatin1(texts.openFailure), PromptIcon::Information);
        return QString();
    }
    // The path, extension included, is returned whether or not the user opens the file.
    if (prompt().message(
            QString(), QString::fromLatin1(texts.completion).arg(path), PromptButtons::YesNo, PromptIcon::Information)
        == PromptAnswer::Yes)
        OpenWithAssociatedProgram(path);
    return path;
}

} // namespace dravik
