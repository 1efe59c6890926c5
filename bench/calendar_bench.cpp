// End dates of a plan's tasks from the working calendar, against a walk over the same days that tests
// no rules: the difference is what the holiday rules cost.
#include "core/model/work_calendar.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QString>

#include <vector>

namespace {

constexpr int kTasks = 10000;
constexpr int kFirstYear = 2025;
constexpr int kYears = 5;

// Weekends, the first Monday of every month, seven yearly dates and four one-off dates a year.
QString fiveYearCalendarText()
{
    QString text = QStringLiteral("<CALENDER>\n<YEARLY>\n");
    for (const char* line : { "<1,1,New year>", "<5,1,Labour day>", "<10,3,Unity day>", "<12,24,Christmas eve>",
             "<12,25,Christmas>", "<12,26,Boxing day>", "<12,31,New year's eve>" })
        text += QString::fromLatin1(line) + u'\n';
    text += QStringLiteral("<ENDYEARLY>\n<MONTHLY>\n<1,1,1,1,1,1,1,Sunday>\n<7,1,1,1,1,1,1,Saturday>\n"
                           "<2,1,0,0,0,0,0,Team day>\n<ENDMONTHLY>\n<OTHER>\n");
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year)
        for (int month : { 3, 4, 5, 6 })
            text += QStringLiteral("<%1,%2,%3,Bridge day>\n").arg(month).arg(7 + year % 13).arg(year);
    text += QStringLiteral("<ENDOTHER>\n<ENDCALENDER>\n");
    return text;
}

struct Task {
    QDateTime start;
    int days;
};

std::vector<Task> makeTasks()
{
    std::vector<Task> tasks;
    tasks.reserve(kTasks);
    const QDate first(kFirstYear, 1, 2);
    const int spread = first.daysTo(QDate(kFirstYear + kYears, 1, 1)) - 300; // every end inside the calendar
    for (int i = 0; i < kTasks; ++i)
        tasks.push_back({ first.addDays((i * 131) % spread).startOfDay().addSecs(9 * 3600), (i * 37) % 200 + 1 });
    return tasks;
}

void BM_EndDatesWithCalendar(benchmark::State& state)
{
    dravik::CWorkCalendar calendar;
    calendar.loadFromText(fiveYearCalendarText());
    const std::vector<Task> tasks = makeTasks();
    for (auto _ : state) {
        for (const Task& task : tasks) {
            QDateTime start = task.start;
            QDateTime end;
            int days = task.days;
            benchmark::DoNotOptimize(calendar.ComputeSchedule(start, end, days));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_EndDatesWithCalendar)->Unit(benchmark::kMillisecond);

// The same calendar days per task (taken from the calendar's own answers), stepped on QDate with the
// same conversions in and out, but no rule tested.
void BM_EndDatesWalkOnly(benchmark::State& state)
{
    dravik::CWorkCalendar calendar;
    calendar.loadFromText(fiveYearCalendarText());
    const std::vector<Task> tasks = makeTasks();
    std::vector<qint64> spans;
    spans.reserve(tasks.size());
    qint64 totalDays = 0;
    for (const Task& task : tasks) {
        QDateTime start = task.start;
        QDateTime end;
        int days = task.days;
        calendar.ComputeSchedule(start, end, days);
        spans.push_back(task.start.date().daysTo(end.date()));
        totalDays += spans.back();
    }
    for (auto _ : state) {
        for (size_t i = 0; i < tasks.size(); ++i) {
            QDate day = tasks[i].start.toLocalTime().date();
            for (qint64 step = 0; step < spans[i]; ++step) {
                day = day.addDays(1);
                benchmark::DoNotOptimize(day);
            }
            QDateTime start = tasks[i].start.toLocalTime().date().startOfDay();
            QDateTime end = day.startOfDay();
            benchmark::DoNotOptimize(start);
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
    state.counters["calendar_days"] = double(totalDays);
}
BENCHMARK(BM_EndDatesWalkOnly)->Unit(benchmark::kMillisecond);

// The longest durations the task sheet takes (4,464 working days, some seventeen years) from starts
// in 2020: walks the calendar's bound once allowed only to a tenth of their length.
void BM_LongestDurationsWithCalendar(benchmark::State& state)
{
    constexpr int kLongTasks = 1000;
    dravik::CWorkCalendar calendar;
    calendar.loadFromText(fiveYearCalendarText());
    for (auto _ : state) {
        for (int i = 0; i < kLongTasks; ++i) {
            QDateTime start = QDate(2020, 1, 2).addDays(i % 300).startOfDay();
            QDateTime end;
            int days = 4464;
            benchmark::DoNotOptimize(calendar.ComputeSchedule(start, end, days));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLongTasks);
}
BENCHMARK(BM_LongestDurationsWithCalendar)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
