/*
 * Decides who may change the project information, builds the dated notes that extend its free
 * texts, lists the projects a plan may be tied to, and copies a page's values into a CProjectInfo.
 * The functions keep no state of their own. A store leaves its outcome in the information's
 * modified flag, which ProjectDetailsCommand reads afterwards to decide whether a save is needed.
 */
#include "versions/project_details_rules.h"

#include "core/text/date_helpers.h"
#include "core/text/wire_time.h"
#include "core/model/open_project.h"
#include "core/session.h"

namespace dravik {

namespace {

constexpr int kLeadersModifyPlan = 0;

// Sets modified on a difference and never clears it, so a run of calls adds up: one changed field
// among five is enough, and a flag set earlier survives equal values.
void take(const QString& value, QString& field, bool& modified)
{
    if (value.compare(field, Qt::CaseSensitive) == 0)
        return;
    field = value;
    modified = true;
}

} // namespace

const QString ProjectDetailsRules::kNoneSelected = QStringLiteral("None Selected");

bool ProjectDetailsRules::mayEdit(int userRole, const UserRights& rights)
{
    // The plan right counts for project leaders alone; a manager passes without it and other roles
    // fail even with it.
    return userRole == Session::kProjectManager || (userRole == Session::kProjectLeader && rights[kLeadersModifyPlan]);
}

QString ProjectDetailsRules::marker(NoteField field)
{
    switch (field) {
    case NoteField::Scope:
        return QStringLiteral("\r\nScope Updated on :- ");
    case NoteField::Purpose:
        return QStringLiteral("\r\nPurpose Updated on :- ");
    case NoteField::Assumptions:
        return QStringLiteral("\r\nAssumptions Updated on :- ");
    case NoteField::OtherInformation:
        return QStringLiteral("\r\nInformation Updated on :- ");
    case NoteField::CustomerDetails:
        return QStringLiteral("\r\nCustomer Details Updated on :- ");
    }
    return QString();
}

int ProjectDetailsRules::noteLimit(NoteField field)
{
    switch (field) {
    case NoteField::Assumptions:
    case NoteField::OtherInformation:
        return 500;
    case NoteField::CustomerDetails:
        return 300;
    default:
        return 0;
    }
}

QString ProjectDetailsRules::withNote(const QString& old, NoteField field, const QString& note, const QDate& today)
{
    if (note.isEmpty())
        return old;
    // Qt numbers Monday 1 to Sunday 7, while WeekdayName is given Sunday as 1: Monday becomes 1 %
    // 7 + 1 = 2 and Sunday 7 % 7 + 1 = 1. The day is padded to two digits, so the 5th reads 05.
    const QString date = QStringLiteral("\r\nDate :- %1, %2 of %3 %4\r\n\r\n")
                             .arg(WeekdayName(today.dayOfWeek() % 7 + 1))
                             .arg(today.day(), 2, 10, QLatin1Char('0'))
                             .arg(MonthName(today.month()))
                             .arg(today.year(), 4, 10, QLatin1Char('0'));
    return old + marker(field) + date + note;
}

QStringList ProjectDetailsRules::defectProjects(const QList<ProjectDetailsRecord>& projects)
{
    QStringList ids;
    for (const ProjectDetailsRecord& p : projects) {
        if (p.projectId.startsWith(QLatin1Char('*')) || p.clientType != 'b' || p.locked == 'y' || p.hidden == 'y')
            continue;
        ids.append(p.projectId);
    }
    return ids;
}

int ProjectDetailsRules::contractDays(const QDateTime& start, const QDateTime& end)
{
    // A missing date gives 0, the same result as a start and end on one day.
    if (!start.isValid() || !end.isValid())
        return 0;
    return static_cast<int>(WireTime::dayOf(start).daysTo(WireTime::dayOf(end)));
}

void ProjectDetailsRules::store(const InfoValues& values, CProjectInfo& info)
{
    take(values.name, info.name, info.modified);
    take(values.type, info.type, info.modified);
    take(values.status, info.status, info.modified);
    take(values.scope, info.scope, info.modified);
    take(values.purpose, info.purpose, info.modified);
}

void ProjectDetailsRules::store(const DetailsValues& values, CProjectInfo& info)
{
    take(values.assumptions, info.assumptions, info.modified);
    take(values.otherInformation, info.otherInfo, info.modified);
    // Choosing kNoneSelected where no project is stored changes nothing, because a null QString
    // compares equal to an empty one.
    if (values.defectProject)
        take(*values.defectProject == kNoneSelected ? QString() : *values.defectProject, info.defectProject,
            info.modified);
}

void ProjectDetailsRules::store(const ContractValues& values, CProjectInfo& info)
{
    take(values.contract, info.contract, info.modified);
    take(values.customer, info.customer, info.modified);
}

} // namespace dravik
