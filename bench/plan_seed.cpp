#include "bench/plan_seed.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <ctime>
#include <stdexcept>

#include "core/assignment_text.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"
#include "standin/store/schema.h"

namespace benchseed {

namespace {

constexpr int kReservedRecords = 10;
constexpr std::int32_t kFirstRecord = 100001;
constexpr std::int32_t kAssignmentRecord = 100003;
constexpr std::int32_t kFirstTaskRecord = kFirstRecord + kReservedRecords;
// Dates cycle within eleven years, so that no plan outgrows the wire's 32-bit seconds.
constexpr int kDateCycleDays = 4000;
const char* const kOwners[] = { "alice", "bob", "carol", "dave", "erin" };

bool isSummary(const PlanShape& shape, int taskNo)
{
    return (taskNo - 1) % (shape.childrenPerSummary + 1) == 0;
}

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

standin::StoredRecord task(const PlanShape& shape, int no, std::int32_t now)
{
    static const QDate first(2025, 1, 6);
    const bool summary = isSummary(shape, no);
    const QDate start = first.addDays((no / 2) % kDateCycleDays);
    standin::StoredRecord r;
    auto& f = r.fields;
    f.recordNumber = recordOf(no);
    f.taskNumber = std::to_string(no);
    f.savedBy = shape.creator;
    f.creationTime = now;
    f.firstTime = now;
    f.secondTime = now;
    f.owner = ownerOf(shape, no);
    f.cost = std::to_string(summary ? 0 : 100 + no % 50) + ".000";
    f.milestone = '2';
    f.priority = '4';
    f.status = static_cast<char>('1' + no % 20);
    f.outlineLevel = summary ? '1' : '2';
    f.reviewStatus = '1';
    f.flags = '2'; // the editor writes a loaded task with its server flag clear
    f.name = (summary ? "Phase " : "Task ") + std::to_string(no);
    f.summary = summary ? "summary" : "";
    f.plannedDuration = "D2";
    f.plannedStart = localMidnight(start);
    f.plannedEnd = localMidnight(start.addDays(1));
    return r;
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

    QList<dravik::AssignmentEntry> assignments;
    standin::LinkStore links(db);
    for (int no = 1; no <= shape.tasks; ++no) {
        const std::string owner = ownerOf(shape, no);
        if (owner.empty())
            continue;
        // The assignment text lists the last line first.
        assignments.prepend({ recordOf(no), QString::fromStdString(owner), 1, 100.0, true });
        if (no > 1 && !ownerOf(shape, no - 1).empty()) {
            standin::TaskLinks l;
            l.number = recordOf(no);
            l.predecessors[0] = recordOf(no - 1);
            links.put(id, l);
        }
    }

    standin::RecordStore records(db);
    for (std::int32_t number = kFirstRecord; number < kFirstTaskRecord; ++number) {
        standin::RecordTexts texts;
        if (number == kAssignmentRecord)
            texts.rep = dravik::FormatAssignmentText(assignments).toStdString();
        records.insert(id, reserved(number, shape.creator, now), texts);
    }
    for (int no = 1; no <= shape.tasks; ++no)
        records.insert(id, task(shape, no, now), standin::RecordTexts{});
    projects.keepNumberingAbove(id, recordOf(shape.tasks));
}

} // namespace

std::string ownerOf(const PlanShape& shape, int taskNo)
{
    return isSummary(shape, taskNo) ? std::string() : std::string(kOwners[taskNo % 5]);
}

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
