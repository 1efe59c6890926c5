#include "planstore/task_records.h"

#include "core/text/tagged_text.h"
#include "planstore/task_fields.h"

#include <QHash>
#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace dravik {

namespace {

constexpr int kLastReservedRecord = 100010;

// The record's task-number text read as a number, the same way the loader sorts by it.
int taskNumberOf(const TaskListRecord& record)
{
    return TaggedText::toInt(record.taskNumber);
}

// Every load of a plan meets its duplicates again; a record queued by an earlier load stays queued
// once, so the save deletes it once.
void queueOnce(QList<int>& queue, const QList<int>& reportNumbers)
{
    if (reportNumbers.isEmpty())
        return;
    QSet<int> queued(queue.cbegin(), queue.cend());
    for (int reportNo : reportNumbers)
        if (!queued.contains(reportNo)) {
            queued.insert(reportNo);
            queue.append(reportNo);
        }
}

} // namespace

bool GetPredecessorsFromRecords(std::span<const TaskListRecord> records, int reportNo, TaskPredecessors& out,
    std::span<const PredecessorRecord> links)
{
    if (reportNo < 100001 || reportNo > 999999 || records.empty() || links.empty())
        return false;
    const auto link = std::find_if(
        links.begin(), links.end(), [reportNo](const PredecessorRecord& l) { return l.reportNo == reportNo; });
    if (link == links.end())
        return false;
    for (const TaskListRecord& record : records) {
        for (int slot = 0; slot < TaskPredecessors::kSlots; ++slot) {
            if (link->predecessors[slot] == 0 || link->predecessors[slot] != record.reportNo)
                continue;
            out.taskNo[slot] = taskNumberOf(record);
            out.setName(slot, record.name);
        }
    }
    return true;
}

qint64 GetRecordsSpan(std::span<const TaskListRecord> records, qint64& earliestStart, qint64& latestEnd)
{
    qint64 earliest = 2147483647;
    qint64 latest = 0;
    for (const TaskListRecord& record : records) {
        if (record.name.trimmed().isEmpty())
            continue;
        if (record.plannedStart > 0 && record.plannedStart < earliest)
            earliest = record.plannedStart;
        if (record.plannedEnd > 0 && record.plannedEnd > latest)
            latest = record.plannedEnd;
    }
    earliestStart = earliest;
    latestEnd = latest;
    return latest;
}

bool IsNextRecordDeeper(std::span<const TaskListRecord> records, qsizetype index, char level)
{
    const qsizetype next = index + 1;
    if (next < 0 || next >= qsizetype(records.size()))
        return false;
    const char nextLevel = records[size_t(next)].outlineLevel;
    return nextLevel <= 'B' && nextLevel > level;
}

bool RemoveDuplicateTaskRecords(
    std::span<const TaskListRecord> records, QList<TaskListRecord>& unique, QList<int>& deletedReports)
{
    unique.clear();
    QSet<int> seen;
    std::vector<bool> survives(records.size(), false);
    QList<TaskListRecord> survivors;
    survivors.reserve(qsizetype(records.size()));
    seen.reserve(qsizetype(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        const int number = taskNumberOf(records[i]);
        if (number <= 0 || seen.contains(number))
            continue;
        seen.insert(number);
        survives[i] = true;
        survivors.append(records[i]);
    }
    if (survivors.isEmpty())
        return false;
    QList<int> dropped;
    for (size_t i = 0; i < records.size(); ++i)
        if (!survives[i])
            dropped.append(records[i].reportNo);
    queueOnce(deletedReports, dropped);
    unique = std::move(survivors);
    return true;
}

bool RemoveDuplicateTaskRecords(
    QList<TaskListRecord>& records, QList<int>& deletedReports, QList<TaskListRecord>* queued)
{
    if (queued)
        queued->clear();
    std::vector<int> numbers(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i)
        numbers[size_t(i)] = taskNumberOf(records.at(i));
    // A load hands them sorted by number, so a number met before is the one just kept; any other
    // order is checked against every number kept.
    const bool ascending = std::is_sorted(numbers.cbegin(), numbers.cend());
    QSet<int> seen;
    if (!ascending)
        seen.reserve(records.size());
    int lastKept = 0;
    QList<int> dropped;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int number = numbers[size_t(i)];
        if (number <= 0 || (ascending ? number == lastKept : seen.contains(number))) {
            dropped.append(records.at(i).reportNo);
            if (queued)
                queued->append(records.at(i));
            continue;
        }
        if (ascending)
            lastKept = number;
        else
            seen.insert(number);
        if (kept != i)
            records[kept] = std::move(records[i]);
        ++kept;
    }
    records.resize(kept);
    if (kept == 0) {
        // Nothing is queued, so nothing is to be told.
        if (queued)
            queued->clear();
        return false;
    }
    queueOnce(deletedReports, dropped);
    return true;
}

std::size_t recordPrint(const TaskListRecord& r, int userRole)
{
    // The record's own members, read where they lie: a load prints every record of a large plan, and
    // a value copied out per field costs more than its hash. Every field of the field table but the
    // plan's own flag byte, which the table's test holds to.
    static_assert(kSavedFieldCount == 17, "a new saved field is printed here too");
    const int slot = reminderSlotOf(userRole);
    const std::int32_t reminder
        = slot >= 0 && slot < int(r.reminderTimes.size()) ? r.reminderTimes[std::size_t(slot)] : 0;
    const auto code = [](char c) { return uint(static_cast<unsigned char>(c)); };
    std::size_t print = 0x51a7;
    for (const QString* text :
        { &r.taskNumber, &r.summary, &r.name, &r.cost, &r.plannedDuration, &r.owner, &r.reviewer, &r.actualDuration })
        print = qHash(QStringView(*text), print);
    for (const uint byte : { code(r.outlineLevel), code(r.milestone), code(r.priority) })
        print = qHash(byte, print);
    for (const std::int32_t time : { r.plannedStart, r.plannedEnd, r.actualStart, r.actualEnd, reminder })
        print = qHash(time, print);
    return print != 0 ? print : 1;
}

bool FilterTaskRecords(QList<TaskListRecord>& records)
{
    const auto isTask = [](const TaskListRecord& record) { return record.reportNo > kLastReservedRecord; };
    if (std::none_of(records.cbegin(), records.cend(), isTask))
        return false;
    // In place: a plan's record list is the largest thing an opening holds, and a copy of it would
    // double the memory the opening needs at its peak.
    records.removeIf([&isTask](const TaskListRecord& record) { return !isTask(record); });
    return true;
}

void SortTaskRecordsById(QList<TaskListRecord>& records)
{
    const qsizetype n = records.size();
    std::vector<int> keys(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        keys[static_cast<size_t>(i)] = TaggedText::toInt(records[i].taskNumber);
    // A plan saved by this program lists its records in task order already, every number once: then
    // the one order there is, is the one the records are in, and nothing needs sorting.
    if (std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<int>()) == keys.end())
        return;
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);

    // With every number distinct the ascending order is the only one, so any sort gives what the
    // exchange sort gives; only equal numbers need the exchange sort's own way of moving them.
    std::sort(order.begin(), order.end(),
        [&keys](qsizetype a, qsizetype b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    const bool distinct = std::adjacent_find(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)] == keys[static_cast<size_t>(b)];
    }) == order.end();
    if (!distinct) {
        std::iota(order.begin(), order.end(), 0);
        // The exchange sort runs on the keys and positions only; the records move once at the end.
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j) {
                if (keys[j] < keys[i]) {
                    std::swap(keys[i], keys[j]);
                    std::swap(order[i], order[j]);
                }
            }
        }
    }
    // The server lists the records by report number, which in a plan saved by this program is
    // usually the task order already; then nothing moves.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    QList<TaskListRecord> sorted;
    sorted.reserve(n);
    for (qsizetype from : order)
        sorted.append(std::move(records[from]));
    records = std::move(sorted);
}

} // namespace dravik
