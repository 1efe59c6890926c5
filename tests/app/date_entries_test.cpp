// Every way a date enters the plan, against the stand-in's demo project: a date a record can carry is
// stored as the user gave it, any other is refused with one message naming the task, the row or the
// file and the date, and the server keeps what it held.
//
// The demo's last two tasks: 39 "Install at customer" (two days) and 40 "Handover" (a milestone after
// it), on a calendar of weekends and three yearly holidays. 18 and 19 January 2038 are a Monday and
// a Tuesday; 19 January is the last day a record carries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <optional>
#include <vector>

#include "calendar/calendar_import.h"
#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "exchange/import_mapping.h"
#include "exchange/plan_import.h"
#include "plan/general_page_rules.h"
#include "plan/plan_clipboard.h"
#include "plan/plan_date_edit.h"
#include "plan/plan_outline.h"
#include "plan/task_sheet_exchange.h"
#include "plan/task_sheet_values.h"
#include "planstore/plan_save.h"
#include "planstore/plan_loader.h"
#include "shell/command_ids.h"
#include "platform/workbook/workbook_sheet.h"
#include "tests/app/program_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace dravik;
using testing::HasSubstr;
using workbook::Cell;

constexpr int kInstall = 39;
constexpr int kHandover = 40;

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

std::int32_t secondsOf(const QDate& day)
{
    return std::int32_t(day.startOfDay().toSecsSinceEpoch());
}

QList<TaskListRecord> serverTasks()
{
    QList<TaskListRecord> records;
    int count = 0;
    CServerCall().ListReports(records, count);
    return records;
}

std::optional<TaskListRecord> serverTask(const QString& name)
{
    for (const TaskListRecord& r : serverTasks())
        if (r.name == name)
            return r;
    return std::nullopt;
}

std::optional<TaskListRecord> serverTask(int taskNo)
{
    for (const TaskListRecord& r : serverTasks())
        if (r.taskNumber == QString::number(taskNo))
            return r;
    return std::nullopt;
}

QString calendarText()
{
    const auto texts = ReservedRecordIo::read(kCalendarRecord);
    return texts ? texts->rep : QStringLiteral("(unread)");
}

// What the server holds of the plan's dates and outline, and its calendar.
QStringList serverState()
{
    QStringList state;
    for (const TaskListRecord& r : serverTasks())
        state << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(r.taskNumber, r.name)
                     .arg(r.plannedStart)
                     .arg(r.plannedEnd)
                     .arg(r.plannedDuration)
                     .arg(int(r.outlineLevel))
                     .arg(r.actualStart);
    state << calendarText();
    return state;
}

// The task sheet on a task's row: its predecessors taken off (a linked task is dated after them
// whatever the page says), each step as the General page takes it, then OK.
void sheet(int taskNo, const std::function<void(CGeneralPageRules&)>& steps)
{
    CTaskSheetExchange exchange(g_taskList, openProject().workCalendar(), openProject());
    TaskSheetValues v = exchange.open(taskNo, 2, std::nullopt, false, QList<ResourceRateRecord>{});
    v.preds = TaskPredecessors{};
    CGeneralPageRules rules(v, openProject().workCalendar());
    steps(rules);
    if (rules.leave())
        exchange.apply(v, QList<ResourceRateRecord>{});
}

void gridCell(int taskNo, CScheduleUpkeep::DateColumn column, const QDate& date)
{
    CPlanDateEdit::commit(g_taskList, openProject().workCalendar(), openProject(), taskNo, column, date, {});
}

// The demo calendar with holidays added on these dates, as its text.
QString calendarWith(const QList<QDate>& holidays)
{
    QString text = calendarText();
    QString dated;
    for (const QDate& day : holidays)
        dated += QStringLiteral("<%1,%2,%3,Closed>\n").arg(day.month()).arg(day.day()).arg(day.year());
    return text.replace(QStringLiteral("<OTHER>\n"), QStringLiteral("<OTHER>\n") + dated);
}

void editorSaves(const QString& text)
{
    QString read;
    const CalendarStore::LoadOutcome loaded = CalendarStore::load(read, session());
    CalendarStore::save(read, text, loaded, openProject(), session());
}

void importCalendar(const QString& text, const testsupport::TempDir& dir)
{
    const QString path = QString::fromStdString(dir.file("closed.cal").string());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toLatin1());
    file.close();
    CalendarImport import(openProject(), session());
    if (import.openFile(path))
        import.import();
}

void importRows(const Cell& start)
{
    workbook::Sheet sheet;
    sheet.setCell(1, 1, Cell::ofText("Task_Name"));
    sheet.setCell(1, 2, Cell::ofText("Start_Date"));
    sheet.setCell(2, 1, Cell::ofText("Site survey"));
    sheet.setCell(2, 2, start);
    CImportMapping mapping;
    mapping.setHeadings(CImportMapping::headings(sheet));
    mapping.AutoMap();
    CPlanImport::run(sheet, mapping.pairs(), 999);
}

// Every day from the demo plan's first month to the last Sunday before 19 January 2038: the plan,
// dated again by such a calendar, would run past what a record carries.
QList<QDate> closedUntil2038()
{
    QList<QDate> days;
    for (QDate day = d(2026, 11, 1); day <= d(2038, 1, 17); day = day.addDays(1))
        days.append(day);
    return days;
}

struct DateEntry {
    const char* name;
    // Enters a date a record carries; then whether the server holds it as given.
    std::function<void(apptest::Program&, const testsupport::TempDir&)> storable;
    std::function<bool()> storedAsGiven;
    // Enters one no record carries (none where the path cannot bring one); the message names this.
    std::function<void(apptest::Program&, const testsupport::TempDir&)> unstorable;
    const char* named;
    // An edit of the plan, which only a save takes to the server (the others write themselves).
    bool planEdit = true;
};

void PrintTo(const DateEntry& e, std::ostream* os)
{
    *os << e.name;
}

bool plannedOn(int taskNo, const QDate& start, const QDate& end)
{
    const std::optional<TaskListRecord> r = serverTask(taskNo);
    return r && r->plannedStart == secondsOf(start) && r->plannedEnd == secondsOf(end);
}

const DateEntry kEntries[] = {
    { "SheetEnd",
        [](auto&, const auto&) { sheet(kInstall, [](CGeneralPageRules& r) { r.endChosen(d(2038, 1, 18)); }); },
        [] {
            const std::optional<TaskListRecord> r = serverTask(kInstall);
            return r && r->plannedEnd == secondsOf(d(2038, 1, 18))
                && plannedOn(kHandover, d(2038, 1, 19), d(2038, 1, 19));
        },
        // The last storable day for Install leaves Handover the day after it.
        [](auto&, const auto&) { sheet(kInstall, [](CGeneralPageRules& r) { r.endChosen(d(2038, 1, 19)); }); },
        "Task 38 \"Rollout\" would fall on Wed 20 Jan 2038, after 19 Jan 2038" },
    { "SheetStart",
        [](auto&, const auto&) { sheet(kInstall, [](CGeneralPageRules& r) { r.startChosen(d(2038, 1, 14)); }); },
        [] {
            return plannedOn(kInstall, d(2038, 1, 14), d(2038, 1, 15))
                && plannedOn(kHandover, d(2038, 1, 18), d(2038, 1, 18));
        },
        [](auto&, const auto&) { sheet(kInstall, [](CGeneralPageRules& r) { r.startChosen(d(2038, 1, 19)); }); },
        "Task 39 \"Install at customer\" would fall on Wed 20 Jan 2038" },
    { "SheetDuration",
        [](auto&, const auto&) {
            sheet(kInstall, [](CGeneralPageRules& r) {
                QDateTime start = g_taskList.at(g_taskList.indexOfTaskNo(kInstall)).m_tPlannedStart;
                QDateTime end = d(2038, 1, 15).startOfDay();
                int days = -1;
                openProject().workCalendar().ComputeSchedule(start, end, days);
                r.durationTyped(QString::number(days));
            });
        },
        [] {
            const std::optional<TaskListRecord> r = serverTask(kInstall);
            return r && r->plannedEnd == secondsOf(d(2038, 1, 15))
                && plannedOn(kHandover, d(2038, 1, 18), d(2038, 1, 18));
        },
        // The most the duration box takes: some seventeen years of working days.
        [](auto&, const auto&) {
            sheet(kInstall, [](CGeneralPageRules& r) { r.durationTyped(QStringLiteral("4464")); });
        },
        "Task 39 \"Install at customer\" would fall on " },
    { "GridEnd", [](auto&, const auto&) { gridCell(kInstall, CScheduleUpkeep::DateColumn::End, d(2038, 1, 18)); },
        [] { return plannedOn(kHandover, d(2038, 1, 19), d(2038, 1, 19)); },
        [](auto&, const auto&) { gridCell(kInstall, CScheduleUpkeep::DateColumn::End, d(2038, 1, 19)); },
        "Task 38 \"Rollout\" would fall on Wed 20 Jan 2038" },
    { "GridStart", [](auto&, const auto&) { gridCell(kHandover, CScheduleUpkeep::DateColumn::Start, d(2038, 1, 19)); },
        [] { return plannedOn(kHandover, d(2038, 1, 19), d(2038, 1, 19)); },
        [](auto&, const auto&) { gridCell(kInstall, CScheduleUpkeep::DateColumn::Start, d(2038, 1, 19)); },
        "Task 39 \"Install at customer\" would fall on Wed 20 Jan 2038" },
    // Indented under Install, Handover no longer follows it; it keeps its own dates, and Install, now
    // its summary, spans them.
    { "Indent",
        [](apptest::Program& program, const auto&) {
            gridCell(kHandover, CScheduleUpkeep::DateColumn::Start, d(2038, 1, 19));
            program.prompt.answer(PromptAnswer::Yes); // Install becomes a summary and loses its links
            CPlanOutline(g_taskList, openProject().workCalendar(), {}, openProject()).indent(kHandover, kHandover);
        },
        [] {
            const std::optional<TaskListRecord> r = serverTask(kHandover);
            return r && r->outlineLevel == '3' && plannedOn(kHandover, d(2038, 1, 19), d(2038, 1, 19));
        },
        nullptr, "" },
    { "Outdent",
        [](auto&, const auto&) {
            gridCell(kHandover, CScheduleUpkeep::DateColumn::Start, d(2038, 1, 19));
            CPlanOutline(g_taskList, openProject().workCalendar(), {}, openProject()).outdent(kHandover, kHandover);
        },
        [] {
            const std::optional<TaskListRecord> r = serverTask(kHandover);
            return r && r->outlineLevel == '1' && plannedOn(kHandover, d(2038, 1, 19), d(2038, 1, 19));
        },
        nullptr, "" },
    { "CalendarEditor", [](auto&, const auto&) { editorSaves(calendarWith({ d(2038, 1, 18) })); },
        [] { return calendarText().contains(QStringLiteral("<1,18,2038,Closed>\n")); },
        [](auto&, const auto&) { editorSaves(calendarWith(closedUntil2038())); },
        ", after 19 Jan 2038, the last date the server can store. The calendar was not saved.", false },
    { "ImportCalendar", [](auto&, const auto& dir) { importCalendar(calendarWith({ d(2038, 1, 18) }), dir); },
        [] { return calendarText().contains(QStringLiteral("<1,18,2038,Closed>\n")); },
        [](auto&, const auto& dir) { importCalendar(calendarWith(closedUntil2038()), dir); },
        "The calendar of closed.cal cannot be imported. Task ", false },
    { "ImportDateCell", [](auto&, const auto&) { importRows(Cell::ofDate(d(2038, 1, 19).startOfDay())); },
        [] {
            const std::optional<TaskListRecord> r = serverTask(QStringLiteral("Site survey"));
            return r && r->plannedStart == secondsOf(d(2038, 1, 19));
        },
        [](auto&, const auto&) { importRows(Cell::ofDate(d(2040, 8, 3).startOfDay())); },
        "Row 2 of the sheet: the cell B2 holds Fri 03 Aug 2040", false },
    { "ImportDateText", [](auto&, const auto&) { importRows(Cell::ofText("2038-01-19")); },
        [] {
            const std::optional<TaskListRecord> r = serverTask(QStringLiteral("Site survey"));
            return r && r->plannedStart == secondsOf(d(2038, 1, 19));
        },
        [](auto&, const auto&) { importRows(Cell::ofText("1/4/1960")); },
        "Row 2 of the sheet: the cell B2 holds Mon 04 Jan 1960", false },
    // A pasted task keeps the dates it was copied with.
    { "Paste",
        [](auto&, const auto&) {
            gridCell(kHandover, CScheduleUpkeep::DateColumn::Start, d(2038, 1, 19));
            CPlanClipboard clipboard(openProject());
            clipboard.copy(g_taskList, kHandover, kHandover);
            clipboard.paste(g_taskList, kHandover + 1, kHandover + 1);
        },
        [] { return plannedOn(kHandover + 1, d(2038, 1, 19), d(2038, 1, 19)); }, nullptr, "" },
};

class DateEntries : public testing::TestWithParam<DateEntry> {
protected:
    void SetUp() override
    {
        // The plan window: it dates the plan by the calendar, and answers whether a calendar may be stored.
        ASSERT_TRUE(m_program.choose(cmd::kViewPlanTasks));
        apptest::Program::settle();
        PlanLoader(openProject()).load();
        // The project's calendar, as a login reads it.
        openProject().workCalendar().loadFromText(calendarText());
        ASSERT_EQ(g_taskList.at(g_taskList.indexOfTaskNo(kInstall)).m_strName, QStringLiteral("Install at customer"));
        m_program.prompt.clear();
    }

    void save()
    {
        if (openProject().isPlanModified())
            PlanSave(openProject(), session()).run();
    }

    apptest::Program m_program;
    testsupport::TempDir m_dir;
};

TEST_P(DateEntries, StoreADateARecordCarriesAsGiven)
{
    GetParam().storable(m_program, m_dir);
    for (const QString& text : m_program.prompt.texts())
        EXPECT_THAT(text.toStdString(), testing::Not(testing::AnyOf(HasSubstr("cannot"), HasSubstr("would fall"))));
    save();
    EXPECT_TRUE(GetParam().storedAsGiven()) << serverState().join(u'\n').toStdString();
}

// The paths that can bring a date no record carries.
std::vector<DateEntry> refusable()
{
    std::vector<DateEntry> entries;
    for (const DateEntry& e : kEntries)
        if (e.unstorable)
            entries.push_back(e);
    return entries;
}

class DateRefusals : public DateEntries { };

TEST_P(DateRefusals, NameWhatTheyRefuseAndLeaveTheServerAsItWas)
{
    const QString before = serverState().join(u'\n');
    GetParam().unstorable(m_program, m_dir);
    ASSERT_EQ(m_program.prompt.messages().size(), 1u) << m_program.prompt.texts().join(u'|').toStdString();
    EXPECT_THAT(m_program.prompt.texts().front().toStdString(), HasSubstr(GetParam().named));
    if (GetParam().planEdit)
        save();
    EXPECT_EQ(serverState().join(u'\n').toStdString(), before.toStdString());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, DateEntries, testing::ValuesIn(kEntries),
    [](const testing::TestParamInfo<DateEntry>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(EveryWay, DateRefusals, testing::ValuesIn(refusable()),
    [](const testing::TestParamInfo<DateEntry>& info) { return std::string(info.param.name); });

} // namespace
