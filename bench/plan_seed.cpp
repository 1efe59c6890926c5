#include "bench/plan_seed.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <ctime>
#include <stdexcept>

#include "core/text/assignment_text.h"
#include "core/text/resource_text.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"
#include "standin/store/schema.h"

namespace benchseed {

namespace {

constexpr int kReservedRecords = 10;
constexpr std::int32_t kFirstRecord = 100001;
constexpr std::int32_t kResourceRecord = 100002;
constexpr std::int32_t kAssignmentRecord = 100003;
constexpr std::int32_t kFirstTaskRecord = kFirstRecord + kReservedRecords;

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

standin::StoredRecord task(const PlanShape& shape, const ShapedTask& t, std::int32_t now)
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
    f.cost = std::to_string(t.summary ? 0 : 100 + t.no % 50) + ".000";
    f.milestone = t.milestone ? '1' : '2';
    f.priority = '4';
    f.status = static_cast<char>('1' + t.status);
    f.outlineLevel = static_cast<char>('1' + t.level);
    f.reviewStatus = '1';
    f.flags = '2'; // the editor writes a loaded task with its server flag clear
    f.name = t.name;
    f.summary = t.summary ? "summary" : "";
    f.plannedDuration = "D" + std::to_string(t.workingDays);
    f.plannedStart = localMidnight(t.start);
    f.plannedEnd = localMidnight(t.end);
    return r;
}

// An Outline plan's resources, as the resource window writes them: people, sharable, costing by the day.
std::string resourceText(ShapeKind kind)
{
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
    p.comments = std::string(standin::Project::kClientTypePosition, ' ') + "a";
    standin::ProjectStore projects(db);
    const std::int64_t id = projects.create(p);

    const std::vector<ShapedTask> plan = shapePlan(shape.kind, shape.tasks, shape.childrenPerSummary);
    QList<dravik::AssignmentEntry> assignments;
    standin::LinkStore links(db);
    for (const ShapedTask& t : plan) {
        // The assignment text lists the last line first.
        if (!t.owner.empty())
            assignments.prepend({ recordOf(t.no), QString::fromStdString(t.owner), 1, 100.0, true });
        for (const std::string& other : t.sharedWith)
            assignments.prepend({ recordOf(t.no), QString::fromStdString(other), 1, 100.0, false });
        standin::TaskLinks l;
        l.number = recordOf(t.no);
        for (size_t slot = 0; slot < t.predecessors.size(); ++slot)
            l.predecessors[slot] = t.predecessors[slot] ? recordOf(t.predecessors[slot]) : 0;
        if (!l.empty())
            links.put(id, l);
    }

    standin::RecordStore records(db);
    for (std::int32_t number = kFirstRecord; number < kFirstTaskRecord; ++number) {
        standin::RecordTexts texts;
        if (number == kAssignmentRecord)
            texts.rep = dravik::formatAssignmentText(assignments).toStdString();
        else if (number == kResourceRecord)
            texts.rep = resourceText(shape.kind);
        records.insert(id, reserved(number, shape.creator, now), texts);
    }
    for (const ShapedTask& t : plan)
        records.insert(id, task(shape, t, now), standin::RecordTexts{});
    projects.keepNumberingAbove(id, recordOf(shape.tasks));
}

} // namespace

void writePlan(const std::filesystem::path& database, const PlanShape& shape)
{
    const auto db = standin::Database::open(database, 10000);
    standin::applySchema(*db);
    db->beginWriting();
    try {
        writeProject(*db, shape);
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

} // namespace benchseed
