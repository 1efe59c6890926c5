/*
 * Turns a shaped plan into a scheduled task list and, through writePlan, into the records of a
 * project in the database. schedulePlan builds task records, works out dates, then costs, then
 * summary totals, and depends on that order; it serves in-memory callers as well as writeProject.
 * The calendar and resource texts that drive the scheduling are also the ones stored in the
 * reserved records, so the stored plan agrees with its own inputs. Assignments and predecessor
 * links are stored apart from the task records and refer to them by the numbers recordOf gives.
 */
#include "bench/plan_seed.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <ctime>
#include <stdexcept>

#include "core/model/resource_cost.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/text/assignment_text.h"
#include "core/text/holiday_calendar_text.h"
#include "core/text/resource_text.h"
#include "core/text/tagged_text.h"
#include "core/model/schedule_upkeep.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"
#include "standin/store/schema.h"

namespace benchseed {

namespace {

// Records 100001 to 100010 are held back for the project's own lists, so the first task record is
// 100011.
constexpr int kReservedRecords = 10;
constexpr std::int32_t kFirstRecord = 100001;
constexpr std::int32_t kCalendarRecord = kFirstRecord;
constexpr std::int32_t kResourceRecord = 100002;
constexpr std::int32_t kAssignmentRecord = 100003;
constexpr std::int32_t kFirstTaskRecord = kFirstRecord + kReservedRecords;

// Task numbers count from 1: task 1 is record 100011 and task 25 is record 100035. Zero would land
// on 100010, a reserved record, so callers must handle "no task" themselves.
std::int32_t recordOf(int taskNo)
{
    return kFirstTaskRecord - 1 + taskNo;
}

// Each conversion to local time consults the time-zone file, and the plan's days repeat.
std::int32_t localMidnight(const QDate& day)
{
    static QHash<QDate, std::int32_t> known;
    auto it = known.constFind(day);
    if (it == known.constEnd())
        it = known.insert(day, static_cast<std::int32_t>(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch()));
    return *it;
}

standin::StoredRecord reserved(std::int32_t number, const std::string& creator, std::int32_t now)
{
    standin::StoredRecord r;
    auto& f = r.fields;
    f.recordNumber = number;
    f.taskNumber = "0";
    f.savedBy = creator;
    f.creationTime = now;
    f.firstTime = now;
    f.milestone = '1';
    f.status = '1';
    f.outlineLevel = 'C';
    f.reviewStatus = '1';
    f.flags = '1';
    f.name = "Bench";
    return r;
}

standin::StoredRecord task(
    const PlanShape& shape, const ShapedTask& t, const dravik::CTaskRecord& planned, std::int32_t now)
{
    standin::StoredRecord r;
    auto& f = r.fields;
    f.recordNumber = recordOf(t.no);
    f.taskNumber = std::to_string(t.no);
    f.savedBy = shape.creator;
    f.creationTime = now;
    f.firstTime = now;
    f.secondTime = now;
    f.owner = t.owner;
    f.cost = planned.m_strCost.toStdString();
    f.milestone = t.milestone ? '1' : '2';
    f.priority = '4';
    // Status and level count from 0 but are stored as one digit character counting from 1, so
    // level 0 becomes '1' and level 2 becomes '3'. One digit holds values up to 8.
    f.status = static_cast<char>('1' + t.status);
    f.outlineLevel = static_cast<char>('1' + t.level);
    f.reviewStatus = '1';
    f.flags = '2'; // the editor writes a loaded task with its server flag clear
    f.name = t.name;
    f.summary = t.summary ? "summary" : "";
    f.plannedDuration = "D" + planned.m_strPlannedDays.toStdString();
    f.plannedStart = localMidnight(planned.m_tPlannedStart.date());
    f.plannedEnd = localMidnight(planned.m_tPlannedEnd.date());
    return r;
}

// An Outline plan's resources, as the resource window writes them: people, sharable, costing by the day.
std::string resourceText(ShapeKind kind)
{
    // The empty text makes ratesOf build its rates from nothing for other kinds, and schedulePlan
    // then leaves the assignments' starting costs alone.
    if (kind != ShapeKind::Outline)
        return std::string();
    QList<dravik::CResourceRecord> resources;
    for (const std::string& id : resourcesOf(kind)) {
        dravik::CResourceRecord r;
        r.id = QString::fromStdString(id);
        r.name = r.id + QStringLiteral(" of the bench");
        r.type = QStringLiteral("Team Member");
        r.availability = QStringLiteral("1 u/d");
        r.cost = QStringLiteral("300.000 /d");
        r.email = r.id + QStringLiteral("@example.com");
        r.sharable = true;
        resources.append(r);
    }
    return dravik::formatResourceText(resources).toStdString();
}

dravik::CTaskRecord planTask(const ShapedTask& t)
{
    dravik::CTaskRecord r;
    r.m_nTaskNo = r.m_nRow = t.no;
    r.m_nLevel = t.level;
    r.m_bSummary = t.summary;
    r.m_bMilestone = t.milestone;
    r.m_strName = QString::fromStdString(t.name);
    r.m_tPlannedStart = t.start.startOfDay();
    r.m_tPlannedEnd = t.end.startOfDay();
    r.m_strPlannedDays = QString::number(t.workingDays);
    r.m_strOwner = QString::fromStdString(t.owner);
    // Each assignment starts at a cost of 100, which stands when the plan has no rates: an owner
    // and two sharers then make a task cost of 300.
    if (!t.owner.empty())
        r.m_assignments.push_back({ r.m_strOwner, 1, 100.0, true });
    for (const std::string& other : t.sharedWith)
        r.m_assignments.push_back({ QString::fromStdString(other), 1, 100.0, false });
    // Slots past the last predecessor keep their default, and writeProject reads 0 as an empty
    // slot. A task may not have more predecessors than the record has slots.
    for (size_t slot = 0; slot < t.predecessors.size(); ++slot)
        r.m_preds.taskNo[slot] = t.predecessors[slot];
    return r;
}

} // namespace

QString calendarText()
{
    dravik::HolidayLists lists;
    const std::array<int, 6> everyWeek{ 1, 1, 1, 1, 1, 1 };
    // Weekdays are numbered from 1 for Sunday to 7 for Saturday, while the yearly entries below
    // give the month and then the day.
    lists.monthly = { { 1, everyWeek, QStringLiteral("Sunday") }, { 7, everyWeek, QStringLiteral("Saturday") } };
    lists.yearly = { { 1, 1, QStringLiteral("New Year") }, { 5, 1, QStringLiteral("Labour Day") },
        { 12, 25, QStringLiteral("Christmas") }, { 12, 26, QStringLiteral("Boxing Day") } };
    return dravik::HolidayCalendarText::write(lists);
}

QList<dravik::ResourceRateRecord> ratesOf(ShapeKind kind)
{
    // The rates are read back from the same text that writeProject stores, so costs computed here
    // match the stored resource list.
    return dravik::buildResourceRates(QString::fromStdString(resourceText(kind)), QString());
}

void schedulePlan(const std::vector<ShapedTask>& plan, ShapeKind kind, dravik::CTaskList& tasks)
{
    dravik::CWorkCalendar calendar;
    calendar.loadFromText(calendarText());
    tasks.Clear();
    tasks.reserve(qsizetype(plan.size()));
    for (const ShapedTask& t : plan)
        tasks.append(planTask(t));
    dravik::CScheduleUpkeep upkeep(tasks, calendar);
    // Dates come first because the resource costs below are worked out from the scheduled tasks.
    upkeep.recomputeDatesFromCalendar();
    const auto rates = ratesOf(kind);
    if (!rates.isEmpty())
        upkeep.updateCostFromResources(dravik::ResourceCosts(rates, tasks, calendar), {});
    // A task's cost is what its assignments add up to, as the task sheet has it.
    for (qsizetype p = 0; p < tasks.count(); ++p) {
        // Summaries get their cost from their children in the roll-up below, not from assignments
        // of their own.
        if (tasks.at(p).m_bSummary)
            continue;
        double sum = 0.0;
        for (const dravik::TaskResourceAssignment& a : tasks.at(p).m_assignments)
            sum += a.m_dCost;
        const QString cost = dravik::TaggedText::money(sum);
        if (tasks.at(p).m_strCost != cost)
            tasks.edit(p)->m_strCost = cost;
    }
    // This has to come last: run any earlier, it would add up task costs that the loop above had
    // yet to set.
    upkeep.rollUpSummaries();
}

namespace {

void writeProject(standin::Database& db, const PlanShape& shape)
{
    const auto now = static_cast<std::int32_t>(std::time(nullptr));
    standin::Project p;
    p.code = shape.projectId;
    p.name = shape.projectId + " Project";
    p.description = "-";
    p.startDate = "01/02/2024";
    p.software = "3.0";
    p.hardware = "-";
    p.status = "Ongoing";
    // The padding puts the "a" exactly at index kClientTypePosition, counting from 0.
    p.comments = std::string(standin::Project::kClientTypePosition, ' ') + "a";
    standin::ProjectStore projects(db);
    const std::int64_t id = projects.create(p);

    // The shaped plan is kept beside the scheduled tasks because each task record takes fields
    // from both.
    const std::vector<ShapedTask> plan = shapePlan(shape.kind, shape.tasks, shape.childrenPerSummary);
    dravik::CTaskList tasks;
    schedulePlan(plan, shape.kind, tasks);
    QList<dravik::AssignmentEntry> assignments;
    standin::LinkStore links(db);
    for (const dravik::CTaskRecord& t : tasks) {
        // The assignment text lists the last line first.
        for (const dravik::TaskResourceAssignment& a : t.m_assignments)
            assignments.prepend({ recordOf(t.m_nTaskNo), a.m_strResourceId, a.m_nUnits, a.m_dCost, a.m_bOwner });
        standin::TaskLinks l;
        l.number = recordOf(t.m_nTaskNo);
        // An empty slot must stay 0, since recordOf(0) would link the task to reserved record
        // 100010.
        for (size_t slot = 0; slot < t.m_preds.taskNo.size(); ++slot)
            l.predecessors[slot] = t.m_preds.taskNo[slot] ? recordOf(t.m_preds.taskNo[slot]) : 0;
        if (!l.empty())
            links.put(id, l);
    }

    standin::RecordStore records(db);
    // Every reserved number gets a record, but only the calendar, resource and assignment records
    // carry text.
    for (std::int32_t number = kFirstRecord; number < kFirstTaskRecord; ++number) {
        standin::RecordTexts texts;
        if (number == kAssignmentRecord)
            texts.rep = dravik::formatAssignmentText(assignments).toStdString();
        else if (number == kResourceRecord)
            texts.rep = resourceText(shape.kind);
        else if (number == kCalendarRecord)
            texts.rep = calendarText().toStdString();
        records.insert(id, reserved(number, shape.creator, now), texts);
    }
    // Index i means the same task in both lists, as schedulePlan appends one record for each
    // shaped task, in order.
    for (size_t i = 0; i < plan.size(); ++i)
        records.insert(id, task(shape, plan[i], tasks.at(qsizetype(i)), now), standin::RecordTexts{});
    // Passes on the highest record number in use, 100110 for a plan of 100 tasks. This counts on
    // shapePlan returning shape.tasks tasks numbered from 1.
    projects.keepNumberingAbove(id, recordOf(shape.tasks));
}

} // namespace

void writePlan(const std::filesystem::path& database, const PlanShape& shape)
{
    const auto db = standin::Database::open(database, 10000);
    standin::applySchema(*db);
    db->beginWriting();
    // The commit is inside the try, so a failure there is rolled back like a failed insert. The
    // exception is thrown on, so the caller learns that the plan was not written.
    try {
        writeProject(*db, shape);
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

} // namespace benchseed
