// No date goes to the server wrapped round: every way a task's date can move past the last one a record
// carries (19 January 2038) is refused with a message naming the task and the date, and the plan stays
// as it was; so is a schedule the calendar cannot work out.
#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/model/task_storable_times.h"
#include "core/model/work_calendar.h"
#include "core/session.h"
#include "core/text/wire_time.h"
#include "plan/general_page_rules.h"
#include "planstore/plan_save.h"
#include "plan/plan_date_edit.h"
#include "plan/plan_outline.h"
#include "plan/schedule_guard.h"
#include "core/model/schedule_upkeep.h"
#include "planstore/task_record_packer.h"
#include "plan/task_sheet_exchange.h"
#include "plan/task_sheet_values.h"
#include "tests/plan/plan_fixture.h"
#include "tests/support/scoped_zone.h"
#include "planstore/task_saved_fields.h"

#include <QTimeZone>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using namespace dravik;
using testing::ElementsAre;
using testing::HasSubstr;

const char* const kWeekends = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                              "<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";
// Only Mondays are worked: a week's work takes five weeks.
const char* const kMondaysOnly = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                                 "<3,1,1,1,1,1,1,Tuesday>\n<4,1,1,1,1,1,1,Wednesday>\n<5,1,1,1,1,1,1,Thursday>\n"
                                 "<6,1,1,1,1,1,1,Friday>\n<7,1,1,1,1,1,1,Saturday>\n<ENDMONTHLY>\n<OTHER>\n"
                                 "<ENDOTHER>\n<ENDCALENDER>\n";

const char* const kNoWorkingDay = "<CALENDER>\n<YEARLY>\n<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n"
                                  "<2,1,1,1,1,1,1,Monday>\n<3,1,1,1,1,1,1,Tuesday>\n<4,1,1,1,1,1,1,Wednesday>\n"
                                  "<5,1,1,1,1,1,1,Thursday>\n<6,1,1,1,1,1,1,Friday>\n<7,1,1,1,1,1,1,Saturday>\n"
                                  "<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n";

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

CTaskRecord task(int no, const char* name, QDate start, QDate end, int days)
{
    CTaskRecord t;
    t.m_nReportNo = 100010 + no;
    t.m_nTaskNo = t.m_nRow = no;
    t.m_strName = QString::fromLatin1(name);
    t.m_tPlannedStart = start.startOfDay();
    t.m_tPlannedEnd = end.startOfDay();
    t.m_strPlannedDays = QString::number(days);
    t.m_strCost = QStringLiteral("0.000");
    dravik::setBaseAsWritten(t);
    return t;
}

struct Dates {
    QDateTime start, end;
    QString days;
    bool operator==(const Dates&) const = default;
};

class UnstorableDatesTest : public plantest::PlanTest {
public:
    UnstorableDatesTest()
    {
        calendar.loadFromText(QString::fromLatin1(kWeekends));
        // Tuesday 1 to Monday 7 December 2037, then its successor to Monday 14 December.
        m_tasks.append(task(1, "Acceptance tests", d(2037, 12, 1), d(2037, 12, 7), 5));
        CTaskRecord handover = task(2, "Handover", d(2037, 12, 8), d(2037, 12, 14), 5);
        handover.m_preds.taskNo[0] = 1;
        m_tasks.append(handover);
        openProject().setPlanModified(false);
    }

    std::vector<Dates> dates() const
    {
        std::vector<Dates> all;
        for (const CTaskRecord& t : m_tasks)
            all.push_back({ t.m_tPlannedStart, t.m_tPlannedEnd, t.m_strPlannedDays });
        return all;
    }

    bool sheet(const std::function<void(TaskSheetValues&)>& change)
    {
        CTaskSheetExchange exchange(m_tasks, calendar, openProject());
        TaskSheetValues v = exchange.open(1, 2, std::nullopt, false, QList<ResourceRateRecord>{});
        change(v);
        return exchange.apply(v, QList<ResourceRateRecord>{});
    }

    bool typed(int row, CScheduleUpkeep::DateColumn column, QDate date)
    {
        return CPlanDateEdit::commit(m_tasks, calendar, openProject(), row, column, date, {});
    }

    bool calendarChange(const char* text)
    {
        calendar.loadFromText(QString::fromLatin1(text));
        ScheduleGuard guard(m_tasks);
        CScheduleUpkeep upkeep(m_tasks, calendar);
        upkeep.recomputeDatesFromCalendar();
        return guard.holds(upkeep.unscheduled());
    }

    CTaskList m_tasks;
    CWorkCalendar calendar;
};

struct PathCase {
    const char* name;
    std::function<bool(UnstorableDatesTest&)> edit;
    const char* named; // the task and date the message names
    std::function<void(UnstorableDatesTest&)> prepare = {}; // the plan the edit meets, when not the fixture's
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnstorablePath : public UnstorableDatesTest, public testing::WithParamInterface<PathCase> { };

TEST_P(UnstorablePath, IsRefusedNamingTheTaskAndTheDateAndThePlanStaysAsItWas)
{
    if (GetParam().prepare)
        GetParam().prepare(*this);
    std::vector<int> levels;
    for (const CTaskRecord& t : m_tasks)
        levels.push_back(t.m_nLevel);
    const std::vector<Dates> before = dates();
    EXPECT_FALSE(GetParam().edit(*this));
    ASSERT_EQ(m_prompt.texts().size(), 1) << m_prompt.texts().join(u'|').toStdString();
    EXPECT_THAT(m_prompt.texts()[0].toStdString(), HasSubstr(GetParam().named));
    EXPECT_EQ(dates(), before);
    for (qsizetype i = 0; i < m_tasks.count(); ++i)
        EXPECT_EQ(m_tasks.at(i).m_nLevel, levels[size_t(i)]) << i;
    EXPECT_EQ(m_tasks.at(0).m_strName, QStringLiteral("Acceptance tests"));
    EXPECT_FALSE(openProject().isPlanModified());
}

INSTANTIATE_TEST_SUITE_P(EveryPath, UnstorablePath,
    testing::Values(PathCase{ "SheetEnd",
                        [](UnstorableDatesTest& t) {
                            return t.sheet([](TaskSheetValues& v) {
                                v.name = QStringLiteral("Renamed");
                                v.endChanged = true;
                                v.end = d(2038, 3, 1);
                            });
                        },
                        "Task 1 \"Renamed\" would fall on Mon 01 Mar 2038, after 19 Jan 2038" },
        // 32 working days end on Wednesday 13 January 2038; Handover then ends on Wednesday the 20th.
        PathCase{ "SheetDurationMovesTheSuccessor",
            [](UnstorableDatesTest& t) {
                return t.sheet([&t](TaskSheetValues& v) {
                    CGeneralPageRules rules(v, t.calendar);
                    rules.durationTyped(QStringLiteral("32"));
                    rules.leave();
                });
            },
            "Task 2 \"Handover\" would fall on Wed 20 Jan 2038" },
        PathCase{ "SuccessorsOfATypedEnd",
            [](UnstorableDatesTest& t) { return t.typed(1, CScheduleUpkeep::DateColumn::End, d(2038, 1, 13)); },
            "Task 2 \"Handover\" would fall on Wed 20 Jan 2038" },
        PathCase{ "TypedStart",
            [](UnstorableDatesTest& t) { return t.typed(2, CScheduleUpkeep::DateColumn::Start, d(2038, 2, 1)); },
            "Task 2 \"Handover\" would fall on Mon 01 Feb 2038" },
        PathCase{ "CalendarChange", [](UnstorableDatesTest& t) { return t.calendarChange(kMondaysOnly); },
            "Task 2 \"Handover\" would fall on Mon " },
        // Handover follows Release notes too, though another session left it dated before them: the
        // indent makes Acceptance tests a summary, which no task may follow, and dates Handover again
        // from Release notes alone, Monday 18 to Friday 22 January 2038.
        PathCase{ "IndentDatesASuccessorAgain",
            [](UnstorableDatesTest& t) { return CPlanOutline(t.m_tasks, t.calendar, {}, openProject()).indent(2, 2); },
            "Task 2 \"Handover\" would fall on Fri 22 Jan 2038",
            [](UnstorableDatesTest& t) {
                t.m_tasks.append(task(3, "Release notes", d(2038, 1, 11), d(2038, 1, 15), 5));
                const CTaskList::TaskEdit handover = t.m_tasks.edit(1);
                handover->m_preds.taskNo[1] = 3;
                handover->m_preds.setName(1, QStringLiteral("Release notes"));
            } },
        // As above, Handover now a summary over Rollout: the levels its sub-tree was shifted to go back
        // with the rest when Sign-off, which follows Release notes too, is dated past the last day.
        PathCase{ "IndentOfASummaryTakesItsSubTreeBack",
            [](UnstorableDatesTest& t) { return CPlanOutline(t.m_tasks, t.calendar, {}, openProject()).indent(2, 2); },
            "Task 4 \"Sign-off\" would fall on Fri 22 Jan 2038",
            [](UnstorableDatesTest& t) {
                {
                    const CTaskList::TaskEdit handover = t.m_tasks.edit(1);
                    handover->m_bSummary = true;
                    handover->m_preds = TaskPredecessors();
                }
                CTaskRecord rollout = task(3, "Rollout", d(2037, 12, 8), d(2037, 12, 14), 5);
                rollout.m_nLevel = 1;
                t.m_tasks.append(rollout);
                CTaskRecord signOff = task(4, "Sign-off", d(2037, 12, 8), d(2037, 12, 14), 5);
                signOff.m_preds.taskNo = { 1, 5 };
                signOff.m_preds.setName(0, QStringLiteral("Acceptance tests"));
                signOff.m_preds.setName(1, QStringLiteral("Release notes"));
                t.m_tasks.append(signOff);
                t.m_tasks.append(task(5, "Release notes", d(2038, 1, 11), d(2038, 1, 15), 5));
            } },
        PathCase{ "ScheduleTheCalendarCannotWorkOut",
            [](UnstorableDatesTest& t) { return t.calendarChange(kNoWorkingDay); },
            "The dates of Task 1 \"Acceptance tests\" cannot be worked out on the project's calendar: its working "
            "days do not reach them by 19 Jan 2038" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnstorableDatesTest, ACalendarIsAskedAboutBeforeItIsStoredAndThePlanStaysAsItWasWhateverTheAnswer)
{
    const std::vector<Dates> before = dates();
    CWorkCalendar mondaysOnly;
    mondaysOnly.loadFromText(QString::fromLatin1(kMondaysOnly));
    EXPECT_THAT(ScheduleGuard::calendarRefusal(m_tasks, mondaysOnly).toStdString(),
        HasSubstr("Task 2 \"Handover\" would fall on Mon "));
    EXPECT_EQ(dates(), before);
    CWorkCalendar everyDay;
    EXPECT_TRUE(ScheduleGuard::calendarRefusal(m_tasks, everyDay).isEmpty());
    EXPECT_EQ(dates(), before);
    EXPECT_TRUE(m_prompt.texts().isEmpty());
    EXPECT_FALSE(openProject().isPlanModified());
}

TEST_F(UnstorableDatesTest, AnEditThatEndsOnTheLastStorableDayStands)
{
    // Handover then runs from Wednesday 13 to Tuesday 19 January 2038: its end, midnight of the last
    // storable day, stands.
    EXPECT_TRUE(typed(1, CScheduleUpkeep::DateColumn::End, d(2038, 1, 12)));
    EXPECT_EQ(m_tasks.at(1).m_tPlannedEnd.date(), d(2038, 1, 19));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
    EXPECT_TRUE(openProject().isPlanModified());
}

// A step of the sheet that would date the task where no record carries it is refused as it is made:
// the page keeps the dates and duration it had, and the user leaves it with those.
TEST_F(UnstorableDatesTest, TheSheetPageRefusesADurationWhereItIsTyped)
{
    TaskSheetValues v;
    v.taskNo = 1;
    v.name = QStringLiteral("Acceptance tests");
    v.start = d(2026, 3, 2);
    v.end = d(2026, 3, 6);
    v.duration = v.openedDuration = QStringLiteral("5");
    CGeneralPageRules rules(v, calendar);
    rules.durationTyped(QStringLiteral("350"));
    rules.durationTyped(QStringLiteral("3500"));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_THAT(m_prompt.texts()[0].toStdString(), HasSubstr("Task 1 \"Acceptance tests\" would fall on "));
    EXPECT_THAT(m_prompt.texts()[0].toStdString(), HasSubstr("2039, after 19 Jan 2038"));
    EXPECT_EQ(v.duration, QStringLiteral("350"));
    EXPECT_EQ(v.end, d(2027, 7, 2));
    rules.durationTyped(QStringLiteral("2500")); // ends in 2035: storable, and worked out
    EXPECT_TRUE(rules.leave());
    EXPECT_EQ(v.end, d(2035, 9, 28));
    EXPECT_EQ(m_prompt.texts().size(), 1);
}

// The sheet works out spans of any length a record can carry; only a calendar without a working day
// leaves it nothing to work out, and that step is refused naming the task and the date chosen.
TEST_F(UnstorableDatesTest, TheSheetWorksOutEverySpanARecordCarries)
{
    struct Step {
        const char* what;
        const char* calendarText;
        std::function<void(CGeneralPageRules&)> step;
        QDate start, end;
        const char* duration;
        const char* named; // empty when the step stands
    };
    const Step steps[] = {
        // Ten years and four days: a Saturday end moves on to the Monday.
        { "end ten years on", kWeekends, [](CGeneralPageRules& r) { r.endChosen(d(2037, 2, 7)); }, d(2027, 2, 3),
            d(2037, 2, 9), "2614", "" },
        { "2,700 working days", kWeekends, [](CGeneralPageRules& r) { r.durationTyped(QStringLiteral("2700")); },
            d(2027, 2, 3), d(2037, 6, 9), "2700", "" },
        { "no working day", kNoWorkingDay, [](CGeneralPageRules& r) { r.endChosen(d(2037, 2, 7)); }, d(2027, 2, 3),
            d(2027, 2, 4), "2",
            "The dates of Task 39 \"Install at customer\" cannot be worked out on the project's calendar for Sat 07 "
            "Feb 2037" },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        m_prompt.clear();
        CWorkCalendar stepCalendar;
        stepCalendar.loadFromText(QString::fromLatin1(s.calendarText));
        TaskSheetValues v;
        v.taskNo = 39;
        v.name = QStringLiteral("Install at customer");
        v.start = d(2027, 2, 3);
        v.end = d(2027, 2, 4);
        v.duration = v.openedDuration = QStringLiteral("2");
        CGeneralPageRules rules(v, stepCalendar);
        s.step(rules);
        EXPECT_EQ(v.start, s.start);
        EXPECT_EQ(v.end, s.end);
        EXPECT_EQ(v.duration, QString::fromLatin1(s.duration));
        if (*s.named) {
            ASSERT_EQ(m_prompt.texts().size(), 1);
            EXPECT_THAT(m_prompt.texts()[0].toStdString(), HasSubstr(s.named));
        } else {
            EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
        }
    }
}

// The last second a record carries, 19 Jan 2038 03:14:07 UTC, falls on 18 January in New York: the sheet,
// the save and the calendar's refusals all name that day, and the first, 1 January 1970.
TEST_F(UnstorableDatesTest, InNewYorkEveryRefusalNamesTheDaysOfNewYork)
{
    const testsupport::ScopedZone zone("America/New_York");
    TaskSheetValues v;
    v.taskNo = 39;
    v.name = QStringLiteral("Install");
    v.start = d(2038, 1, 4);
    v.end = d(2038, 1, 8);
    v.duration = v.openedDuration = QStringLiteral("5");
    CGeneralPageRules rules(v, calendar);
    rules.endChosen(d(2038, 1, 18));
    EXPECT_EQ(v.end, d(2038, 1, 18));
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(u'|').toStdString();
    rules.endChosen(d(2038, 1, 19));
    EXPECT_EQ(v.end, d(2038, 1, 18));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_EQ(m_prompt.texts()[0].toStdString(),
        "Task 39 \"Install\" would fall on Tue 19 Jan 2038, after 18 Jan 2038, the last date the server can store. "
        "The dates were left as they were.");

    CTaskList late;
    late.append(task(7, "Late", d(2038, 1, 12), d(2038, 1, 19), 6));
    EXPECT_EQ(TaskRecordPacker::refusal(late).toStdString(),
        "Task 7 \"Late\" would fall on Tue 19 Jan 2038, after 18 Jan 2038, the last date the server can store.");
    CTaskList early;
    early.append(task(7, "Early", d(1969, 12, 29), d(1970, 1, 2), 5));
    EXPECT_EQ(TaskRecordPacker::refusal(early).toStdString(),
        "Task 7 \"Early\" would fall on Mon 29 Dec 1969, before 1 Jan 1970, the first date the server can store.");
    EXPECT_THAT(TaskStorableTimes::unschedulable(7, QStringLiteral("Late")).toStdString(),
        HasSubstr("by 18 Jan 2038, the last date the server can store"));
}

// ---- the writers of a time ----

TEST(WireTime, CarriesEveryTimeFrom1970ToTheLastSecondOf2038AndRefusesTheRest)
{
    const QTimeZone utc = QTimeZone::utc();
    const qint64 last = std::numeric_limits<qint32>::max();
    EXPECT_EQ(WireTime::seconds(QDateTime()), 0);
    EXPECT_EQ(WireTime::seconds(QDateTime::fromSecsSinceEpoch(0, utc)), 0);
    EXPECT_EQ(WireTime::seconds(QDateTime::fromSecsSinceEpoch(last, utc)), std::numeric_limits<qint32>::max());
    EXPECT_EQ(WireTime::seconds(QDateTime::fromSecsSinceEpoch(last + 1, utc)), std::nullopt);
    EXPECT_EQ(WireTime::seconds(QDateTime::fromSecsSinceEpoch(-1, utc)), std::nullopt);
    // 2040 would have come back as 1904.
    EXPECT_EQ(WireTime::seconds(QDateTime(QDate(2040, 8, 3), QTime(0, 0), utc)), std::nullopt);
    EXPECT_EQ(WireTime::lastTime(), QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7), utc));
}

class UnstorableSave : public plantest::PlanTest { };

TEST_F(UnstorableSave, TheSaveNamesTheTaskAndTheDateAndWritesNothing)
{
    CTaskRecord plan = Task(1, "Plan", 100011);
    CTaskRecord build = Task(2, "Build", 100012);
    seed(plan);
    seed(build);
    plan.m_strName = QStringLiteral("Plan it");
    build.m_tPlannedEnd = QDateTime(QDate(2040, 8, 3), QTime(0, 0));
    g_taskList.append(plan);
    g_taskList.append(build);
    EXPECT_EQ(PlanSave(openProject(), session()).run(), PlanSave::Outcome::Stopped);
    // Only what the save reads before it writes: the plan's records, its links, its assignments and calendar,
    // under the project's update lock, which it lets go.
    EXPECT_THAT(m_server.calls,
        ElementsAre("LockUserUpdate", "ListReports", "GetPredecessorList", "ReadReportDetails 100003",
            "ReadReportDetails 100001", "ReadReportDetails 100002", "UnlockUserUpdate"));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_THAT(m_prompt.texts()[0].toStdString(),
        HasSubstr("Task 2 \"Build\" would fall on Fri 03 Aug 2040, after 19 Jan 2038"));
}

// Every writer that packs a task's times meets the same refusal: each time field in turn past the limit.
TEST(UnstorableTaskTimes, EveryTimeOfATaskIsRefusedByThePacker)
{
    const QDateTime late(QDate(2038, 2, 1), QTime(0, 0));
    const std::vector<QDateTime CTaskRecord::*> fields{ &CTaskRecord::m_tPlannedStart, &CTaskRecord::m_tPlannedEnd,
        &CTaskRecord::m_tActualStart, &CTaskRecord::m_tActualEnd, &CTaskRecord::m_tReminder,
        &CTaskRecord::m_tServerDate1 };
    for (QDateTime CTaskRecord::*field : fields) {
        CTaskList tasks;
        CTaskRecord t = task(7, "Late", d(2037, 1, 5), d(2037, 1, 9), 5);
        t.*field = late;
        tasks.append(t);
        EXPECT_THAT(
            TaskRecordPacker::refusal(tasks).toStdString(), HasSubstr("Task 7 \"Late\" would fall on Mon 01 Feb 2038"));
        // Never wrapped round: a time the record cannot carry packs as no time at all.
        EXPECT_EQ(TaskRecordPacker::recordTime(late), 0);
    }
    // A time before 1970 is named as one.
    CTaskList early;
    early.append(task(7, "Early", d(1960, 1, 4), d(1960, 1, 8), 5));
    EXPECT_THAT(TaskRecordPacker::refusal(early).toStdString(),
        HasSubstr("Task 7 \"Early\" would fall on Mon 04 Jan 1960, before 2 Jan 1970, the first date the server can "
                  "store."));
    CTaskList fine;
    fine.append(task(7, "Fine", d(2037, 1, 5), d(2038, 1, 19), 5));
    EXPECT_TRUE(TaskRecordPacker::refusal(fine).isEmpty());
}

} // namespace
