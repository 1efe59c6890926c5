#pragma once

#include "core/html/html_page.h"
#include "core/html/html_tables.h"
#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"
#include "core/model/task_list.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace dravik {

class COpenProject;
class Session;

// The plan window's three HTML reports.
enum class PlanReportKind {
    Resources, // the project's resource list
    Summary, // project information, tasks and resources in one page
    Plan, // the task list
};

// What a report shows; the running program fills it from the open project.
struct PlanReportData {
    QString projectId;
    QString userId;
    CProjectInfo info;
    QList<CResourceRecord> resources;
    QDate today;
    QDateTime now; // late tasks are judged against it
    const CTaskList* tasks = nullptr; // none: no task

    // From the session, the open project and the clock; the resources are read by Prepare.
    static PlanReportData fromOpenProject(const Session& session, COpenProject& project);
};

class CPlanReports {
public:
    static const QString kNoResources;
    static const QString kSaveFirst;

    // "P1-plan.htm" and the like.
    static QString defaultFileName(PlanReportKind kind, const QString& projectId);
    // The chosen name with ".htm" appended unless it already ends so (letter case counts).
    static QString withHtmExtension(const QString& path);

    // The report made into page; stopped by progress, the page is abandoned.
    static void make(
        PlanReportKind kind, const PlanReportData& data, CHtmlPage& page, const TaskRowsProgress& progress = {});
    // The report kept whole.
    static CHtmlPage page(PlanReportKind kind, const PlanReportData& data);
    // The report written to path as it is made, never held whole; false with the reason in error
    // when the file can't be written whole, or when progress stopped it (the file then stays as it was).
    static bool write(PlanReportKind kind, const QString& path, const PlanReportData& data, QString* error = nullptr,
        const TaskRowsProgress& progress = {});

    // Whether the user may write the report: administrators and project managers; project leaders
    // holding the right to modify resources (the resources report) or the plan (the other two).
    static bool mayWrite(PlanReportKind kind, const Session& session, const COpenProject& project);
    // Whether the report shows the plan's tasks (the summary and the plan): it is then made only of a
    // plan the last load read.
    static bool showsPlan(PlanReportKind kind);

    // The report's own steps before a file is asked for. A report that shows the plan stops (false)
    // with the reason when the last load could not read it. Resources: reads the project's resources
    // into data and stops (false) with a message when there are none. Summary: reads them, none is
    // fine. A read that fails stops both (false), saying what could not be read. Plan: a modified plan (of project)
    // brings the question whether to save it first, and Yes runs savePlan; the report shows the plan in memory
    // either way.
    static bool prepare(
        PlanReportKind kind, PlanReportData& data, const COpenProject& project, const std::function<void()>& savePlan);

    // Writes the report to the chosen path (".htm" added as above), says so and offers to open it;
    // a file that can't be written is reported and nothing else happens. progress hears of the tasks
    // written and may stop the write: nothing is said then, and the file stays as it was. The path
    // written, or an empty text when the write failed or was stopped.
    static QString save(PlanReportKind kind, const QString& chosenPath, const PlanReportData& data,
        const TaskRowsProgress& progress = {});
};

} // namespace dravik
