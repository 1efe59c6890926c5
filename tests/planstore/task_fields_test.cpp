// Every field of a task goes through the one description the loader, the packer, the base, the
// merge, the record's print and the save's question follow: a field changed alone moves each of
// them, only in its own place; and two sessions that change it meet a question only when they set
// it to two values.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/schedule_upkeep.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"
#include "core/prompt.h"
#include "core/server/server_records.h"
#include "core/session.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "planstore/task_fields.h"
#include "planstore/task_merge.h"
#include "planstore/task_record_packer.h"
#include "planstore/task_records.h"
#include "planstore/task_saved_fields.h"
#include "tests/planstore/memory_plan_server.h"
#include "tests/support/known_session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

namespace {

using dravik::CTaskRecord;
using dravik::SavedField;
using dravik::TaskField;
using dravik::TaskFieldKind;

QDateTime day(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

CTaskRecord baseTask()
{
    CTaskRecord t;
    t.m_nReportNo = 100012;
    t.m_nTaskNo = t.m_nRow = 2;
    t.m_nLevel = 1;
    t.m_strName = QStringLiteral("Build");
    t.m_strOwner = QStringLiteral("ann");
    t.m_strReviewer = QStringLiteral("rev");
    t.m_strCost = QStringLiteral("12.500");
    t.m_nPriority = 2;
    t.m_strPlannedDays = QStringLiteral("5");
    t.m_tPlannedStart = day(4);
    t.m_tPlannedEnd = day(8);
    t.m_strActualDuration = QStringLiteral("1");
    t.m_tActualStart = day(4).addSecs(9 * 3600);
    t.m_tActualEnd = day(5).addSecs(17 * 3600);
    t.m_tReminder = day(6).addSecs(10 * 3600);
    return t;
}

// One change of each field alone, to one of two values (a field of two values has one change).
const std::map<SavedField, std::function<void(CTaskRecord&, int)>>& changes()
{
    static const std::map<SavedField, std::function<void(CTaskRecord&, int)>> table{
        { SavedField::TaskNumber, [](CTaskRecord& t, int v) { t.m_nTaskNo = 7 + v; } },
        { SavedField::Summary, [](CTaskRecord& t, int) { t.m_bSummary = true; } },
        { SavedField::Level, [](CTaskRecord& t, int v) { t.m_nLevel = 1 + v; } },
        { SavedField::Name, [](CTaskRecord& t, int v) { t.m_strName = QStringLiteral("Build %1").arg(v); } },
        { SavedField::Cost, [](CTaskRecord& t, int v) { t.m_strCost = QStringLiteral("%1.250").arg(100 * v); } },
        { SavedField::Milestone, [](CTaskRecord& t, int) { t.m_bMilestone = true; } },
        { SavedField::Priority, [](CTaskRecord& t, int v) { t.m_nPriority = 2 + 2 * v; } },
        { SavedField::Flag, [](CTaskRecord& t, int) { t.m_bServerFlag = true; } },
        { SavedField::PlannedDays, [](CTaskRecord& t, int v) { t.m_strPlannedDays = QString::number(5 + v); } },
        { SavedField::PlannedStart, [](CTaskRecord& t, int v) { t.m_tPlannedStart = day(4 - v); } },
        { SavedField::PlannedEnd, [](CTaskRecord& t, int v) { t.m_tPlannedEnd = day(8 + v); } },
        { SavedField::Owner, [](CTaskRecord& t, int v) { t.m_strOwner = v == 1 ? "erin" : "dave"; } },
        { SavedField::Reviewer, [](CTaskRecord& t, int v) { t.m_strReviewer = v == 1 ? "erin" : "dave"; } },
        { SavedField::ActualDays, [](CTaskRecord& t, int v) { t.m_strActualDuration = QString::number(1 + v); } },
        { SavedField::ActualStart, [](CTaskRecord& t, int v) { t.m_tActualStart = day(4).addSecs(v * 3600); } },
        { SavedField::ActualEnd, [](CTaskRecord& t, int v) { t.m_tActualEnd = day(6 + v); } },
        { SavedField::Reminder, [](CTaskRecord& t, int v) { t.m_tReminder = day(10 + v).addSecs(15 * 3600); } },
    };
    return table;
}

dravik::TaskListRecord packed(const CTaskRecord& t)
{
    return dravik::TaskRecordPacker::pack(t, dravik::PackVariant::Modify, QStringLiteral("ann"));
}

// The positions in the table of the fields that pass the test.
std::vector<std::size_t> fieldsWhere(const std::function<bool(const TaskField&)>& test)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < dravik::taskFields().size(); ++i)
        if (test(dravik::taskFields()[i]))
            at.push_back(i);
    return at;
}

std::string nameOf(const TaskField& f)
{
    std::string name = f.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

TEST(TaskFields, EveryFieldIsDescribedOnceInItsOrderAndHasAChangeHere)
{
    ASSERT_EQ(dravik::taskFields().size(), dravik::kSavedFieldCount);
    for (std::size_t i = 0; i < dravik::taskFields().size(); ++i) {
        const TaskField& f = dravik::taskFields()[i];
        EXPECT_EQ(dravik::indexOf(f.field), i);
        EXPECT_TRUE(changes().contains(f.field)) << f.name << " has no change in this test";
        EXPECT_GT(f.width, 0);
        EXPECT_LE(f.offset + f.width, int(dravik::TaskListRecord::kSize));
        // A text the user types is checked before a save, and named there.
        const bool checked = (f.sets & unsigned(dravik::TaskFieldSet::CodePageChecked)) != 0;
        EXPECT_EQ(checked, f.typedText != nullptr) << f.name;
        EXPECT_EQ(checked, f.checkedAs != nullptr) << f.name;
    }
}

class EveryTaskField : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override
    {
        dravik::statusTables().fillDefaults();
        dravik::session().userRole = dravik::Session::kProjectManager;
    }
    void TearDown() override { dravik::statusTables().clear(); }

    const TaskField& field() const { return dravik::taskFields()[GetParam()]; }
    CTaskRecord changed(int value = 1) const
    {
        CTaskRecord t = baseTask();
        changes().at(field().field)(t, value);
        return t;
    }
    testsupport::ProgramStateGuard m_programState;
};

// The packer writes the field into its own slot and nowhere else, and the save's comparison (the
// field's value in the record) sees it there.
TEST_P(EveryTaskField, ChangedAloneItMovesOnlyItsOwnSlotOfThePackedRecord)
{
    const TaskField& f = field();
    const dravik::TaskListRecord before = packed(baseTask());
    const dravik::TaskListRecord after = packed(changed());
    const ombrix::Bytes a = dravik::encodeRecord(before);
    const ombrix::Bytes b = dravik::encodeRecord(after);
    ASSERT_EQ(a.size(), b.size());
    bool moved = false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            moved = true;
            EXPECT_TRUE(int(i) >= f.offset && int(i) < f.offset + f.width) << "byte " << i;
        }
    EXPECT_TRUE(moved);
    EXPECT_NE(f.inRecord(after, dravik::kPackedReminderSlot), f.inRecord(before, dravik::kPackedReminderSlot));
    for (const TaskField& other : dravik::taskFields()) {
        if (other.field != f.field) {
            EXPECT_EQ(
                other.inRecord(after, dravik::kPackedReminderSlot), other.inRecord(before, dravik::kPackedReminderSlot))
                << other.name;
        }
    }
}

// The base tells the change from the loaded value in that field only; the record's print, which
// tells whether another session saved the task, moves with every field the plan reads back.
TEST_P(EveryTaskField, ChangedAloneItMovesItsSavedValueAndTheRecordsPrint)
{
    const TaskField& f = field();
    dravik::SavedFieldSet expected;
    expected.set(dravik::indexOf(f.field));
    EXPECT_EQ(dravik::fieldsDifferingFrom(changed(), dravik::baseValuesOf(baseTask())), expected);

    const int role = dravik::Session::kProjectManager;
    const bool printed = f.kind != TaskFieldKind::PlanOwn;
    EXPECT_EQ(dravik::recordPrint(packed(changed()), role) != dravik::recordPrint(packed(baseTask()), role), printed);
}

// The base is the field table's: a load sets it to what the task holds; a change of the field alone
// is this session's change there, also for a task whose record the base does not know when the field
// is kept as loaded without it; a take of the server's value and a write make the field's value the
// base again, the task's own exact dates with it.
TEST_P(EveryTaskField, ItsBaseIsSetByALoadComparedByTheMergeAndKeptByATakeAndAWrite)
{
    using dravik::TaskMerge;
    const TaskField& f = field();
    const int role = dravik::Session::kProjectManager;
    dravik::SavedFieldSet only;
    only.set(dravik::indexOf(f.field));
    dravik::CTaskList list;
    QList<int> deleted;
    dravik::PlanLoader(list, deleted, role).buildTaskList({ packed(baseTask()) }, {}, role);
    ASSERT_EQ(list.count(), 1);
    const CTaskRecord loaded = list.at(0);
    EXPECT_TRUE(TaskMerge::changedInMine(loaded).none());

    CTaskRecord mine = loaded;
    changes().at(f.field)(mine, 1);
    EXPECT_EQ(TaskMerge::changedInMine(mine), only);

    CTaskRecord unknown = loaded;
    unknown.m_baseFields.forgetRecord();
    // Who it had as loaded is known without it: an owner or reviewer changes only when changed.
    const bool who = f.field == SavedField::Owner || f.field == SavedField::Reviewer;
    EXPECT_EQ(TaskMerge::changedInMine(unknown).test(dravik::indexOf(f.field)), !who);
    changes().at(f.field)(unknown, 1);
    EXPECT_TRUE(TaskMerge::changedInMine(unknown).test(dravik::indexOf(f.field)));

    if (f.kind != TaskFieldKind::Place) { // the merged outline places a task
        CTaskRecord took = loaded;
        const CTaskRecord theirs = dravik::PlanLoader::taskFromRecord(packed(changed()), role);
        TaskMerge::take(took, theirs, only);
        EXPECT_TRUE(TaskMerge::changedInMine(took).none());
        EXPECT_TRUE(dravik::baseValuesOf(took).same(f.field, dravik::baseValuesOf(theirs)));
        EXPECT_EQ(took.m_baseFields.exactTime(f.field), theirs.m_baseFields.exactTime(f.field));
    }

    dravik::setBaseToCurrent(mine);
    dravik::setBaseAsWritten(mine);
    EXPECT_TRUE(TaskMerge::changedInMine(mine).none());
    if (dravik::SavedFieldValues::hasExactTime(f.field)) {
        EXPECT_EQ(mine.m_baseFields.exactTime(f.field),
            f.field == SavedField::PlannedStart ? mine.m_tPlannedStart : mine.m_tPlannedEnd);
    }
}

// A load reads back what a save wrote: the field comes back with its changed value, unless the
// outline decides it (a summary) or the plan never reads it (its own flag byte).
class EveryReadTaskField : public EveryTaskField { };

TEST_P(EveryReadTaskField, ALoadReadsBackWhatTheSaveWrote)
{
    const TaskField& f = field();
    const CTaskRecord sent = changed();
    const CTaskRecord back = dravik::PlanLoader::taskFromRecord(
        dravik::decodeRecord<dravik::TaskListRecord>(dravik::encodeRecord(packed(sent))),
        dravik::Session::kProjectManager);
    EXPECT_TRUE(dravik::baseValuesOf(back).same(f.field, dravik::baseValuesOf(sent)));
}

// A cost's base is its value in thousandths, however the cost is written.
TEST(TaskFields, ACostsBaseIsItsThousandthsInEveryForm)
{
    const std::map<QString, qint64> thousandths{ { QStringLiteral("0.000"), 0 }, { QStringLiteral("1.005"), 1005 },
        { QStringLiteral("12.500"), 12500 }, { QStringLiteral("999999999999.999"), 999999999999999 },
        { QStringLiteral("0.1"), 100 }, { QStringLiteral("00.500"), 500 }, { QStringLiteral("-5.250"), -5250 },
        { QStringLiteral("2.0006"), 2001 }, { QStringLiteral("7"), 7000 }, { QString(), 0 } };
    for (const auto& [cost, expected] : thousandths) {
        CTaskRecord task;
        task.m_strCost = cost;
        EXPECT_EQ(dravik::baseValuesOf(task).number(SavedField::Cost), expected) << cost.toStdString();
    }
}

// The merged record carries this session's value where this session changed the field and the
// server's elsewhere; a value the status forms keep is always the server's.
TEST_P(EveryTaskField, TheMergedRecordCarriesTheChangeOfTheSideThatMadeIt)
{
    const TaskField& f = field();
    const dravik::TaskMerge merge(dravik::Session::kProjectManager, QStringLiteral("bob"));
    const dravik::TaskListRecord server = packed(changed(2));
    const int slot = dravik::reminderSlotOf(dravik::Session::kProjectManager);
    dravik::SavedFieldSet here;
    here.set(dravik::indexOf(f.field));
    const dravik::TaskListRecord mine = merge.merged(changed(1), here, &server);
    const dravik::TaskListRecord theirs = merge.merged(changed(1), {}, &server);
    if (f.kind == TaskFieldKind::Tracked)
        EXPECT_EQ(f.inRecord(mine, dravik::kPackedReminderSlot), f.inRecord(server, slot));
    else
        EXPECT_EQ(f.inRecord(mine, dravik::kPackedReminderSlot), f.inRecord(packed(changed(1)), slot));
    EXPECT_EQ(f.inRecord(theirs, dravik::kPackedReminderSlot), f.inRecord(server, slot));
}

// The question tells the two values apart, naming the field.
class EveryAskedTaskField : public EveryTaskField { };

TEST_P(EveryAskedTaskField, TheQuestionShowsTheValueWithTheFieldsName)
{
    const TaskField& f = field();
    const QString mine = f.show(f, changed());
    EXPECT_NE(mine, f.show(f, baseTask()));
    if (f.field != SavedField::Name && f.field != SavedField::Milestone) {
        EXPECT_TRUE(mine.contains(QString::fromLatin1(f.name))) << mine.toStdString();
    }
}

// A text the server cannot store stops the save at its question, which names the task and the field;
// No goes back to edit it.
class EveryCheckedTaskField : public EveryTaskField {
protected:
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope{ m_prompt };
    testsupport::KnownSession m_session;
    planstoretest::MemoryPlanServer m_server;
};

TEST_P(EveryCheckedTaskField, ASaveNamesTheFieldOfATextTheServerCannotStore)
{
    const TaskField& f = field();
    dravik::session().userRole = dravik::Session::kProjectManager;
    CTaskRecord task = baseTask();
    task.*f.typedText += QStringLiteral("\u0142"); // no Windows-1252 form
    dravik::openProject().taskList().append(task);
    m_prompt.answer(dravik::PromptAnswer::No);
    EXPECT_EQ(dravik::PlanSave(dravik::openProject(), dravik::session(), m_server).run(),
        dravik::PlanSave::Outcome::Declined);
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    const QString where = QStringLiteral("Task 2 \"%1\", %2").arg(task.m_strName, QString::fromLatin1(f.checkedAs));
    EXPECT_TRUE(m_prompt.messages().front().text.contains(where)) << m_prompt.messages().front().text.toStdString();
    EXPECT_TRUE(m_server.calls.empty());
}

std::string paramName(const testing::TestParamInfo<std::size_t>& info)
{
    return nameOf(dravik::taskFields()[info.param]);
}

bool asked(const TaskField& f)
{
    return f.kind == TaskFieldKind::Value;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryTaskField, testing::Range(std::size_t(0), dravik::kSavedFieldCount), paramName);
// The outline says which task is a summary, and the plan never reads its own flag byte back.
INSTANTIATE_TEST_SUITE_P(Table, EveryReadTaskField, testing::ValuesIn(fieldsWhere([](const TaskField& f) {
    return f.field != SavedField::Summary && f.kind != TaskFieldKind::PlanOwn;
})),
    paramName);
INSTANTIATE_TEST_SUITE_P(Table, EveryAskedTaskField, testing::ValuesIn(fieldsWhere(asked)), paramName);
INSTANTIATE_TEST_SUITE_P(Table, EveryCheckedTaskField, testing::ValuesIn(fieldsWhere([](const TaskField& f) {
    return (f.sets & unsigned(dravik::TaskFieldSet::CodePageChecked)) != 0;
})),
    paramName);

// ---- two sessions

dravik::CTaskList& tasks()
{
    return dravik::openProject().taskList();
}

qsizetype at(int taskNo)
{
    return tasks().indexOfTaskNo(taskNo);
}

// A change as the plan window makes it: a date or a duration moves the task's other dates with it.
void changeInPlan(SavedField field, int value)
{
    const qsizetype pos = at(2);
    dravik::CScheduleUpkeep upkeep(tasks(), dravik::openProject().workCalendar());
    qsizetype moved = -1;
    switch (field) {
    case SavedField::PlannedStart:
        upkeep.ApplyDateEdit(2, dravik::CScheduleUpkeep::DateColumn::Start, day(11 + value), moved);
        return;
    case SavedField::PlannedEnd:
        upkeep.ApplyDateEdit(2, dravik::CScheduleUpkeep::DateColumn::End, day(12 + value), moved);
        return;
    case SavedField::PlannedDays:
        tasks().edit(pos)->m_strPlannedDays = QString::number(2 + value);
        upkeep.recomputeTaskDates(pos);
        return;
    default:
        changes().at(field)(*tasks().edit(pos), value);
        return;
    }
}

class TwoSessionsChangeOneField : public testing::TestWithParam<std::size_t> {
protected:
    struct Instance {
        QString userId;
        std::vector<CTaskRecord> plan;
    };

    TwoSessionsChangeOneField()
        : m_scope(m_prompt)
    {
        dravik::session().userRole = dravik::Session::kProjectManager;
        dravik::statusTables().fillDefaults();
        const char* names[] = { "Design", "Build" };
        for (int no = 1; no <= 2; ++no) {
            CTaskRecord t;
            t.m_nReportNo = 100010 + no;
            t.m_nTaskNo = t.m_nRow = no;
            t.m_strName = QString::fromLatin1(names[no - 1]);
            t.m_strCost = QStringLiteral("0.000");
            t.m_tPlannedStart = day(4 * no);
            t.m_tPlannedEnd = day(4 * no + 1);
            t.m_strPlannedDays = QStringLiteral("2");
            m_server.put(packed(t), QStringLiteral("ann"));
        }
        for (Instance* i : { &m_ann, &m_bob }) {
            enter(*i);
            load();
            leave(*i);
        }
    }
    ~TwoSessionsChangeOneField() override { dravik::statusTables().clear(); }

    const TaskField& field() const { return dravik::taskFields()[GetParam()]; }

    void enter(const Instance& i)
    {
        dravik::session().userId = i.userId;
        m_server.callAs(i.userId, dravik::Session::kProjectManager);
        tasks().Clear();
        for (const CTaskRecord& t : i.plan)
            tasks().append(t);
        m_prompt.clear();
    }
    static void leave(Instance& i) { i.plan.assign(tasks().begin(), tasks().end()); }
    void load()
    {
        dravik::PlanLoader(tasks(), dravik::openProject().deletedReports(), dravik::session().userRole, m_server)
            .load();
    }
    dravik::PlanSave::Outcome save()
    {
        return dravik::PlanSave(dravik::openProject(), dravik::session(), m_server).run();
    }
    // The field's value in the server's record of task 2, as this user reads it.
    dravik::RecordValue onServer() const
    {
        return field().inRecord(m_server.records.at(100012), dravik::reminderSlotOf(dravik::session().userRole));
    }

    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope;
    testsupport::ProgramStateGuard m_programState;
    testsupport::KnownSession m_session;
    planstoretest::MemoryPlanServer m_server;
    Instance m_ann{ QStringLiteral("ann"), {} };
    Instance m_bob{ QStringLiteral("bob"), {} };
};

// Ann changes the field and saves; Bob, who loaded before, changes another task and saves: Ann's value
// stays on the server, in Bob's plan, and nobody is asked. A value the task's status forms set on the
// server is kept the same way.
TEST_P(TwoSessionsChangeOneField, AChangeOfOneSessionIsKeptWithoutAQuestion)
{
    const TaskField& f = field();
    enter(m_ann);
    dravik::RecordValue annsValue;
    if (f.kind == TaskFieldKind::Tracked) {
        // As a status form writes it: on the server, not through the plan.
        CTaskRecord t = tasks().at(at(2));
        changes().at(f.field)(t, 1);
        f.intoRecord(m_server.records.at(100012), f.inRecord(packed(t), dravik::kPackedReminderSlot),
            dravik::kPackedReminderSlot);
        annsValue = onServer();
    } else {
        changeInPlan(f.field, 1);
        ASSERT_EQ(save(), dravik::PlanSave::Outcome::Saved);
        annsValue = onServer();
        ASSERT_NE(annsValue, f.inRecord(packed(m_bob.plan.at(1)), dravik::kPackedReminderSlot));
    }
    leave(m_ann);

    enter(m_bob);
    tasks().edit(at(1))->m_strName = QStringLiteral("Design by bob");
    ASSERT_EQ(save(), dravik::PlanSave::Outcome::Saved);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    EXPECT_EQ(onServer(), annsValue);
    EXPECT_EQ(m_server.records.at(100011).name, QStringLiteral("Design by bob"));
    if (f.kind != TaskFieldKind::PlanOwn) {
        const dravik::SavedFieldValues shown = dravik::baseValuesOf(tasks().at(at(2)));
        load();
        EXPECT_TRUE(dravik::baseValuesOf(tasks().at(at(2))).same(f.field, shown));
    }
}

// Both change the field to two values: Bob is asked once, about task 2, with both values; his default
// answer keeps Ann's.
class TwoSessionsSetOneFieldApart : public TwoSessionsChangeOneField { };

TEST_P(TwoSessionsSetOneFieldApart, TwoValuesOfOneFieldAreOneQuestionNamingIt)
{
    const TaskField& f = field();
    enter(m_ann);
    changeInPlan(f.field, 1);
    ASSERT_EQ(save(), dravik::PlanSave::Outcome::Saved);
    const dravik::RecordValue annsValue = onServer();
    const QString annsText = f.show(f, tasks().at(at(2)));
    leave(m_ann);

    enter(m_bob);
    changeInPlan(f.field, 2);
    const QString bobsText = f.show(f, tasks().at(at(2)));
    ASSERT_NE(annsText, bobsText);
    m_prompt.answer(dravik::PromptAnswer::No);
    ASSERT_EQ(save(), dravik::PlanSave::Outcome::Saved);
    ASSERT_EQ(m_prompt.messages().size(), 1u) << m_prompt.texts().join('|').toStdString();
    const QString question = m_prompt.messages().front().text;
    qsizetype taskLines = 0;
    for (const QString& line : question.split(QLatin1Char('\n')))
        taskLines += line.startsWith(QStringLiteral("Task ")) ? 1 : 0;
    EXPECT_EQ(taskLines, 1) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Task 2"))) << question.toStdString();
    EXPECT_TRUE(
        question.contains(QStringLiteral("Yours: ") + bobsText) || question.contains(QStringLiteral(", ") + bobsText))
        << question.toStdString();
    EXPECT_TRUE(question.contains(annsText)) << question.toStdString();
    EXPECT_EQ(onServer(), annsValue);
}

// A place in the outline moves with the outline, whose merge has tests of its own.
INSTANTIATE_TEST_SUITE_P(Table, TwoSessionsChangeOneField,
    testing::ValuesIn(fieldsWhere([](const TaskField& f) { return f.kind != TaskFieldKind::Place; })), paramName);
// A milestone has no second value to set apart.
INSTANTIATE_TEST_SUITE_P(Table, TwoSessionsSetOneFieldApart,
    testing::ValuesIn(fieldsWhere([](const TaskField& f) { return asked(f) && f.field != SavedField::Milestone; })),
    paramName);

} // namespace
