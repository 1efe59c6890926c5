// What a save compares a task by: the values it writes, which a task and the same task loaded back
// from the bytes a save sends share, and which each value moves on its own.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QTime>

#include <cstdlib>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/server/server_records.h"
#include "core/session.h"
#include "core/model/task_record.h"
#include "planstore/task_saved_fields.h"
#include "planstore/task_merge.h"
#include "planstore/task_record_packer.h"
#include "planstore/plan_loader.h"

namespace {

using dravik::CTaskRecord;
using dravik::SavedField;

// Local time in a zone with daylight-saving changes while it lives.
class ZoneScope {
public:
    // Sets TZ for as long as the object lives and keeps the old value for the destructor. TZ
    // belongs to the whole process, so two scopes that overlap must end in the reverse order of
    // their start.
    explicit ZoneScope(const char* zone)
    {
        // The value is copied into a string before setenv runs, because the pointer getenv returns
        // may no longer be valid once the environment changes.
        if (const char* tz = std::getenv("TZ"))
            m_saved = tz;
        setenv("TZ", zone, 1);
        // The C library takes up the new TZ for local time only after tzset, so each change of the
        // variable is followed by one.
        tzset();
    }
    ~ZoneScope()
    {
        // A TZ that was not set is removed again instead of being set to an empty text, which the
        // C library treats differently from no TZ at all.
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, possibly in the middle of a later scope.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    // Holds no value when TZ was not set at the start.
    std::optional<std::string> m_saved;
};

// Builds a fresh task for each use, so a test may change its copy freely. The planned dates are
// local midnights, so the moments they stand for depend on the zone in force.
CTaskRecord baseTask()
{
    CTaskRecord t;
    t.m_nReportNo = 100012;
    t.m_nTaskNo = t.m_nRow = 7;
    t.m_nLevel = 1;
    t.m_strName = QStringLiteral("Build");
    t.m_strOwner = QStringLiteral("ann");
    t.m_strReviewer = QStringLiteral("rev");
    t.m_strCost = QStringLiteral("12.500");
    t.m_nPriority = 2;
    t.m_strPlannedDays = QStringLiteral("5");
    t.m_tPlannedStart = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
    t.m_tPlannedEnd = QDateTime(QDate(2024, 3, 8), QTime(0, 0));
    return t;
}

// One edit to the base task. The name also becomes the last part of the test's name, so it must be
// unique in the suite and hold only letters, digits and underscores.
struct RoundTripCase {
    const char* name;
    std::function<void(CTaskRecord&)> change;
};

// GoogleTest finds this through the type of its argument, so it has to stay in the namespace of
// RoundTripCase. Without it a listing shows the raw bytes of the object.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class SavedFieldRoundTrip : public testing::TestWithParam<RoundTripCase> { };

// The task a load makes of what a save of this task sends: the same value in every field, so a
// task this session wrote is never taken for one it, or another session, changed since.
TEST_P(SavedFieldRoundTrip, ATaskLoadedBackFromWhatASaveSendsHasTheSameValues)
{
    // The zone comes first and lasts to the end of the test: the dates are built, packed and
    // loaded back under the same daylight-saving rules.
    const ZoneScope zone("Europe/Berlin");
    CTaskRecord task = baseTask();
    GetParam().change(task);
    const dravik::TaskListRecord sent
        = dravik::TaskRecordPacker::pack(task, dravik::PackVariant::Modify, QStringLiteral("usr"));
    // The record goes through its bytes instead of straight to the loader, so whatever the byte
    // layout cannot hold is lost here as well.
    const ombrix::Bytes bytes = dravik::encodeRecord(sent);
    CTaskRecord back = dravik::PlanLoader::taskFromRecord(
        dravik::decodeRecord<dravik::TaskListRecord>(bytes), dravik::Session::kProjectManager);
    back.m_bSummary = task.m_bSummary; // the plan's order says which task is a summary
    // The values come from the task as edited, not from the packed record. A name of 120
    // characters comes back shorter, so the two sides agree only if baseValuesOf reduces each
    // value to what a save can write.
    const dravik::SavedFieldValues mine = dravik::baseValuesOf(task);
    const dravik::SavedFieldValues loaded = dravik::baseValuesOf(back);
    // Comparing field by field lets a failure give the index of the field, and EXPECT goes on to
    // the remaining ones.
    for (std::size_t f = 0; f < dravik::kSavedFieldCount; ++f)
        EXPECT_TRUE(loaded.same(SavedField(f), mine)) << "field " << f;
    // The same comparison by the other route, which takes the task itself and returns the set of
    // fields that differ.
    EXPECT_TRUE(dravik::fieldsDifferingFrom(back, mine).none());
}

// Most edits pick a value that the record cannot hold as it stands or that has a special form: too
// long, empty, undated, or at and past the deepest level.
INSTANTIATE_TEST_SUITE_P(Tasks, SavedFieldRoundTrip,
    testing::Values(RoundTripCase{ "Plain", [](CTaskRecord&) {} },
        RoundTripCase{ "CodePageName", [](CTaskRecord& t) { t.m_strName = QStringLiteral("Prüfung – 5 € «fertig»"); } },
        RoundTripCase{ "NameLongerThanItsField", [](CTaskRecord& t) { t.m_strName = QString(120, QLatin1Char('n')); } },
        RoundTripCase{ "IdsLongerThanTheirFields",
            [](CTaskRecord& t) {
                // Both ids have 20 characters, more than the 14 that the packer keeps of an owner
                // or a reviewer.
                t.m_strOwner = QStringLiteral("a-very-long-owner-id");
                t.m_strReviewer = QStringLiteral("a-very-long-reviewer");
            } },
        RoundTripCase{ "CostNotInMoneyForm", [](CTaskRecord& t) { t.m_strCost = QStringLiteral("12.5"); } },
        RoundTripCase{ "NoCost", [](CTaskRecord& t) { t.m_strCost.clear(); } },
        RoundTripCase{ "NoDuration", [](CTaskRecord& t) { t.m_strPlannedDays.clear(); } },
        RoundTripCase{ "PlannedDatesAtAnHour",
            [](CTaskRecord& t) {
                // Berlin changes its clocks on both of these days. 10:30 comes after the change in
                // March and 23:59 after the one in October, so a UTC offset taken at midnight
                // would be an hour off.
                t.m_tPlannedStart = QDateTime(QDate(2024, 3, 31), QTime(10, 30));
                t.m_tPlannedEnd = QDateTime(QDate(2024, 10, 27), QTime(23, 59));
            } },
        RoundTripCase{ "Undated", [](CTaskRecord& t) { t.m_tPlannedStart = t.m_tPlannedEnd = QDateTime(); } },
        RoundTripCase{ "ActualsAndReminder",
            [](CTaskRecord& t) {
                // The record keeps times in whole seconds, so the 250 milliseconds do not come
                // back, and the comparison must not count them as a change.
                t.m_tActualStart = QDateTime(QDate(2024, 3, 4), QTime(9, 15, 30, 250));
                t.m_tActualEnd = QDateTime(QDate(2024, 3, 9), QTime(17, 0));
                t.m_strActualDuration = QStringLiteral("4");
                t.m_tReminder = QDateTime(QDate(2024, 3, 7), QTime(8, 0));
            } },
        RoundTripCase{ "SummaryMilestoneLowestPriority",
            [](CTaskRecord& t) {
                t.m_bSummary = t.m_bMilestone = true;
                t.m_strOwner.clear();
                t.m_nPriority = 8;
            } },
        RoundTripCase{ "DeepestLevel", [](CTaskRecord& t) { t.m_nLevel = 18; } },
        RoundTripCase{ "LevelBeyondTheRecords", [](CTaskRecord& t) { t.m_nLevel = 19; } }),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Each value moves its own field and no other.
TEST(SavedFieldValues, EachValueMovesItsOwnFieldOnly)
{
    // Each row pairs a field with an edit that must move it alone. Related values stay
    // independent: moving the planned start by a day leaves the planned days at 5, and one second
    // is enough to tell two start times apart.
    const struct {
        SavedField field;
        std::function<void(CTaskRecord&)> change;
    } changes[] = {
        { SavedField::TaskNumber, [](CTaskRecord& t) { t.m_nTaskNo = 8; } },
        { SavedField::Summary, [](CTaskRecord& t) { t.m_bSummary = true; } },
        { SavedField::Level, [](CTaskRecord& t) { t.m_nLevel = 2; } },
        { SavedField::Name, [](CTaskRecord& t) { t.m_strName = QStringLiteral("Build it"); } },
        { SavedField::Cost, [](CTaskRecord& t) { t.m_strCost = QStringLiteral("12.501"); } },
        { SavedField::Milestone, [](CTaskRecord& t) { t.m_bMilestone = true; } },
        { SavedField::Priority, [](CTaskRecord& t) { t.m_nPriority = 3; } },
        { SavedField::Flag, [](CTaskRecord& t) { t.m_bServerFlag = true; } },
        { SavedField::PlannedDays, [](CTaskRecord& t) { t.m_strPlannedDays = QStringLiteral("6"); } },
        { SavedField::PlannedStart, [](CTaskRecord& t) { t.m_tPlannedStart = t.m_tPlannedStart.addDays(1); } },
        { SavedField::PlannedEnd, [](CTaskRecord& t) { t.m_tPlannedEnd = t.m_tPlannedEnd.addDays(-1); } },
        { SavedField::Owner, [](CTaskRecord& t) { t.m_strOwner = QStringLiteral("bob"); } },
        { SavedField::Reviewer, [](CTaskRecord& t) { t.m_strReviewer.clear(); } },
        { SavedField::ActualDays, [](CTaskRecord& t) { t.m_strActualDuration = QStringLiteral("1"); } },
        { SavedField::ActualStart, [](CTaskRecord& t) { t.m_tActualStart = t.m_tPlannedStart.addSecs(1); } },
        { SavedField::ActualEnd, [](CTaskRecord& t) { t.m_tActualEnd = t.m_tPlannedEnd; } },
        { SavedField::Reminder, [](CTaskRecord& t) { t.m_tReminder = t.m_tPlannedEnd; } },
    };
    // A field added to SavedField without a row here makes the counts differ and stops the test.
    ASSERT_EQ(std::size(changes), dravik::kSavedFieldCount);
    const dravik::SavedFieldValues base = dravik::baseValuesOf(baseTask());
    for (const auto& c : changes) {
        SCOPED_TRACE(int(c.field));
        CTaskRecord t = baseTask();
        c.change(t);
        // The whole set is compared, so an edit that also moves a second field fails just like one
        // that moves none.
        dravik::SavedFieldSet expected;
        expected.set(dravik::indexOf(c.field));
        EXPECT_EQ(dravik::fieldsDifferingFrom(t, base), expected);
    }
    // A value not known counts as changed.
    dravik::SavedFieldValues unknown = base;
    // The task still has the name the values were taken from, so only the forgotten value can make
    // the field count as changed.
    unknown.forget(SavedField::Name);
    EXPECT_TRUE(dravik::fieldsDifferingFrom(baseTask(), unknown).test(dravik::indexOf(SavedField::Name)));
}

// Two names that a 32-bit print of the kind a save once kept would take for one and the same: a
// rename from one to the other is a change, and the record a save writes carries the new name.
TEST(SavedFieldValues, ARenameBetweenTwoNamesWhosePrintsCollideIsSaved)
{
    // Folds the hash to 32 bits by combining its upper and lower half, with a fixed seed so that a
    // run can be repeated.
    const auto print = [](const QString& name) {
        const std::size_t hash = qHashMulti(std::size_t(0x5a7ed), int(SavedField::Name), name);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    };
    std::unordered_map<std::uint32_t, QString> seen;
    std::optional<std::pair<QString, QString>> pair;
    // The pair is searched for instead of written down, because qHash results may differ between
    // Qt versions. With evenly spread prints, two names are expected to meet after roughly 80,000
    // tries, so two million leave ample room.
    for (int i = 0; i < 2'000'000 && !pair; ++i) {
        const QString name = QStringLiteral("Task %1").arg(i);
        // When the print is already there, emplace leaves the stored entry alone and returns it,
        // so it->second is the earlier name.
        const auto [it, added] = seen.emplace(print(name), name);
        if (!added)
            pair.emplace(it->second, name);
    }
    ASSERT_TRUE(pair.has_value());
    ASSERT_EQ(print(pair->first), print(pair->second));

    CTaskRecord task = baseTask();
    task.m_strName = pair->first;
    // The base values must be taken between the two assignments: they record the first name as the
    // one last known, and the second name is then the user's edit.
    task.m_baseFields = dravik::baseValuesOf(task);
    task.m_strName = pair->second;
    dravik::SavedFieldSet renamed;
    renamed.set(dravik::indexOf(SavedField::Name));
    EXPECT_EQ(dravik::TaskMerge::changedInMine(task), renamed);

    dravik::TaskListRecord server
        = dravik::TaskRecordPacker::pack(baseTask(), dravik::PackVariant::Modify, QStringLiteral("usr"));
    // The server still holds the first name, so the second one can reach the written record only
    // from the task.
    server.name = pair->first;
    const dravik::TaskListRecord written = dravik::TaskMerge(dravik::Session::kProjectManager, QStringLiteral("usr"))
                                               .merged(task, dravik::TaskMerge::changedInMine(task), &server);
    EXPECT_EQ(written.name, pair->second);
}

} // namespace
