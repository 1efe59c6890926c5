// The printed chart drawn: pages painted into images and probed for their colours, the same pages
// recorded for their texts, the print dialog's own page, and the demo-sized chart written as a PDF.
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_print_job.h"
#include "gantt/gantt_print_options.h"
#include "gantt/gantt_print_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "core/prompt.h"
#include "core/model/task_list.h"
#include "core/model/work_calendar.h"
#include "shell/print_loop.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/recorded_page.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace {

namespace g = dravik::gantt;

// Checks a printed Gantt chart at three levels: single pages, the dialog page that picks range and
// columns, and the whole print job. A fixed four-task chart is painted either into an image, whose
// pixels must match exact colours, or into a recording device, whose strings are searched. Its
// dates are offsets from a Sunday, so day 6 is a Saturday. The job tests build sixty chained tasks
// in the global task list and follow the print sequence of prepare, begin, print and end; the
// layout and the kept texts are read after begin and must be null after end.
const QDate kSunday(2024, 3, 3);

// w = 10, h = 20, content (20, 100)-(1020, 600), days 30 wide, the ID column only: column page 1
// holds days 0 to 31 from x = 70, page 2 days 32 to 65 from x = 20; 208 days make seven column pages.
struct PrintedChart {
    PrintedChart()
    {
        gantttest::app();
        g::GanttPrintNode summary = node(1, 0, 40);
        summary.summary = true;
        // Takes the day-3 column, x 160 to 190 on page 1, where the probes expect a bar one day
        // wide.
        g::GanttPrintNode backwards = node(2, 3, 2); // ends the day before it starts
        // Ten days, since the end day counts. At 40 % four are done: days 30 and 31 at the end of
        // page 1, days 32 and 33 at the start of page 2.
        g::GanttPrintNode partly = node(3, 30, 39);
        partly.progress = 0.4f;
        g::GanttPrintNode milestone = node(12, 10, 10);
        milestone.milestone = true;
        nodes = { summary, backwards, partly, milestone };
        metrics.w = 10;
        metrics.h = 20;
        metrics.left = 20;
        metrics.top = 100;
        metrics.right = 1020;
        metrics.bottom = 600;
        metrics.dayWidth = 30;
        // Nodes and metrics must be filled in by now, because the page breaks come from them. The
        // last day counts too, so adding 207 gives 208 days: 32 on page 1, 34 on each of the next
        // five and 6 on page 7.
        layout = g::GanttPrintLayout::build(
            nodes, kSunday, kSunday.addDays(207), { true, false, false, false }, 0, metrics);
        calendar.AddRule(dravik::WeeklyRule{ 7, { 1, 1, 1, 1, 1, 1 } }); // Saturdays off
        style.text = QFont(QStringLiteral("Arial"));
        // A size in pixels keeps the text equally large whatever resolution the paint device
        // reports.
        style.text.setPixelSize(14);
        // Copied after family and size are set, so the bold font differs in weight alone.
        style.bold = style.text;
        style.bold.setBold(true);
        style.headerHeight = 60;
        style.legendHeight = 60;
        style.project = QStringLiteral("PRJ-7");
        style.today = QDate(2024, 3, 4);
    }

    // Both first and last are day offsets from kSunday, and last is part of the task: node(3, 30,
    // 39) runs from 2 April to 11 April.
    static g::GanttPrintNode node(int no, int first, int last)
    {
        g::GanttPrintNode n;
        n.taskNo = no;
        n.name = QStringLiteral("Task %1").arg(no);
        n.start = kSunday.addDays(first);
        n.end = kSunday.addDays(last);
        return n;
    }

    QImage image(int page) const
    {
        QImage image(1040, 700, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and the probes for white need a known background.
        image.fill(Qt::white);
        QPainter painter(&image);
        g::GanttPrintPage(layout, nodes, calendar, style).draw(painter, page);
        return image;
    }

    QStringList texts(int page) const
    {
        RecordedPage recorded(1040, 700, 96);
        QPainter painter(&recorded);
        g::GanttPrintPage(layout, nodes, calendar, style).draw(painter, page);
        painter.end();
        QStringList texts;
        // Trimmed so that the tests can compare whole strings without caring about padding around
        // a drawn text.
        for (const QString& text : recorded.strings())
            texts.append(text.trimmed());
        return texts;
    }

    std::vector<g::GanttPrintNode> nodes;
    g::GanttPrintMetrics metrics;
    g::GanttPrintLayout layout;
    dravik::CWorkCalendar calendar;
    g::GanttPrintStyle style;
};

// One pixel of one page and the exact colour expected there; the name identifies the probe when it
// fails.
struct Probe {
    const char* name;
    int page;
    QPoint at;
    QColor colour;
};

TEST(GanttPrintPage, ColoursOfThePage)
{
    const PrintedChart chart;
    // The probe positions hold for this page split alone, so a different count stops the test
    // before misleading colour failures.
    ASSERT_EQ(chart.layout.pageCount(), 7);
    const QColor grey(238, 238, 238), green(219, 255, 219), white(Qt::white), black(Qt::black);
    const QColor task = chart.style.palette.task, fill = chart.style.palette.fill;
    // On page 1 a day's column starts at 70 + 30 * day, on page 2 at 20 + 30 * (day - 32). So x
    // 265 is day 6, a Saturday, and x 280 on page 2 is day 40, the summary's last. The bars are
    // probed 40 pixels apart, at y 200, 240 and 280.
    const Probe probes[] = {
        { "grey ID header cell", 1, { 25, 105 }, grey },
        { "grey weekday cell", 1, { 75, 143 }, grey },
        { "a Saturday shaded down to the table's bottom", 1, { 265, 335 }, green },
        { "a Friday not shaded", 1, { 235, 335 }, white },
        { "below the table nothing is shaded", 1, { 265, 350 }, white },
        { "summary: black cap at its start", 1, { 80, 200 }, black },
        { "summary: no cap at the page's edge", 1, { 1010, 200 }, task },
        { "summary: its end cap on the next page", 2, { 280, 200 }, black },
        { "summary: no cap where it enters that page", 2, { 30, 200 }, task },
        { "end the day before start: a one-day bar", 1, { 175, 240 }, task },
        { "one-day bar: nothing the day after", 1, { 205, 240 }, white },
        { "40 %: both of its days on page 1 done", 1, { 1000, 280 }, fill },
        { "40 %: the rest, 2 of 8 days, on page 2", 2, { 60, 280 }, fill },
        { "40 %: not done beyond that", 2, { 150, 280 }, task },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(chart.image(p.page).pixelColor(p.at), p.colour) << p.name;
}

TEST(GanttPrintPage, TextsOfThePage)
{
    const PrintedChart chart;
    const QStringList page3 = chart.texts(3);
    EXPECT_TRUE(page3.contains(QStringLiteral("page 3 of 7"))) << page3.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(page3.contains(QStringLiteral("04 Mar, 2024")));
    EXPECT_TRUE(page3.contains(QStringLiteral("Project ID : PRJ-7")));
    EXPECT_TRUE(page3.contains(QStringLiteral("Start date : 03 Mar, 2024")));
    const QStringList page1 = chart.texts(1);
    // contains() compares whole strings, so "ID" is not satisfied by "Project ID : PRJ-7". The two
    // dates are successive Sundays, the starts of the first two weeks.
    for (const char* text : { "ID", "12(m)", "1", "S", "M", "03 Mar, 2024", "10 Mar, 2024", "Task", "Completed",
             "Milestone", "Critical", "Summary" })
        EXPECT_TRUE(page1.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(page1.contains(QStringLiteral("Task Name"))); // not chosen
}

TEST(GanttPrintOptions, OpensOnTheSpanAndKeepsFromBeforeTo)
{
    gantttest::app();
    g::GanttPrintChoice choice;
    choice.from = QDate(2024, 3, 3);
    choice.to = QDate(2024, 4, 20);
    // Starts with no column chosen to show that opening the page ticks all four and writes that
    // back.
    choice.columns = { false, false, false, false };
    // The page writes the user's changes straight into choice, which is therefore declared first
    // and outlives it.
    dravik::CGanttPrintOptions page(choice);
    EXPECT_TRUE(page.wholeRange()->isChecked());
    EXPECT_FALSE(page.fromDate()->isEnabled());
    EXPECT_FALSE(page.toDate()->isEnabled());
    EXPECT_EQ(page.fromDate()->date(), QDate(2024, 3, 3));
    EXPECT_EQ(page.toDate()->date(), QDate(2024, 4, 20));
    for (int column = 0; column < g::kPrintColumnCount; ++column)
        EXPECT_TRUE(page.columnBox(column)->isChecked()) << column;
    EXPECT_EQ(choice.columns, (g::PrintColumns{ true, true, true, true }));

    page.wholeRange()->setChecked(false);
    EXPECT_FALSE(choice.wholeProject);
    EXPECT_TRUE(page.fromDate()->isEnabled());
    // Moving the end before the start pulls the start back to the same day, 1 March.
    page.toDate()->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(page.fromDate()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(choice.from, QDate(2024, 3, 1));
    // The other direction: a start after the end pushes the end forward to 10 March.
    page.fromDate()->setDate(QDate(2024, 3, 10));
    EXPECT_EQ(choice.to, QDate(2024, 3, 10));
    page.columnBox(g::kPrintStatus)->setChecked(false);
    EXPECT_EQ(choice.columns, (g::PrintColumns{ true, true, false, true }));
    page.wholeRange()->setChecked(true);
    EXPECT_TRUE(choice.wholeProject);
}

class GanttPrintJobTest : public gantttest::GanttTest {
protected:
    GanttPrintJobTest() { gantttest::app(); }

    // Sixty tasks over five months, each after the one before: more than one page row and more than
    // one column page.
    void chartSixtyTasks()
    {
        // Task 1 runs from mar(3) to mar(13) and task 60 starts 118 days after it. A task starts
        // two days after its predecessor starts, so neighbours overlap; the first passes 0 as its
        // predecessor.
        for (int no = 1; no <= 60; ++no)
            add(Task(no, mar(1).addDays(no * 2), mar(1).addDays(no * 2 + 10), { no > 1 ? no - 1 : 0 }));
        m_chart.computeExtent(dravik::g_taskList, g::kScaleDays, mar(1));
        m_chart.buildNodes(dravik::g_taskList, g::GanttFilter{}, mar(1));
    }

    g::GanttChartModel m_chart;
    dravik::CWorkCalendar calendar;
};

TEST_F(GanttPrintJobTest, AChartWithoutTasksIsNotPrinted)
{
    testsupport::ScriptedPrompt prompt;
    // Routes the job's message to the scripted prompt while in scope, so that its text can be read
    // back.
    dravik::PromptScope scope(prompt);
    g::GanttChartModel empty;
    dravik::CGanttPrintJob job(empty, dravik::g_taskList, calendar, {}, QStringLiteral("PRJ-7"), QDate(2024, 3, 4));
    dravik::CPrintInfo info;
    EXPECT_FALSE(job.OnPreparePrinting(info));
    // Comparing the whole list also proves that the message came exactly once.
    EXPECT_EQ(prompt.texts(), QStringList{ dravik::CGanttPrintJob::kNoTasks });
}

TEST_F(GanttPrintJobTest, APdfHasColumnPagesTimesPageRowsPages)
{
    chartSixtyTasks();
    dravik::CGanttPrintJob job(m_chart, dravik::g_taskList, calendar, {}, QStringLiteral("PRJ-7"), mar(1));
    dravik::CPrintInfo info;
    ASSERT_TRUE(job.OnPreparePrinting(info));
    // The range opens on the first task's start, mar(1) plus two days, not on the mar(1) given as
    // today.
    EXPECT_EQ(job.choice().from, mar(3));
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("chart.pdf").string());
    int pages = 0;
    {
        // The writer lives in an inner block so that it is gone before the file is read back.
        QPdfWriter pdf(path);
        pdf.setResolution(300);
        pdf.setPageOrientation(QPageLayout::Landscape);
        ASSERT_TRUE(dravik::runPrintLoop(job, pdf, info));
        pages = info.maxPage;
    }
    // Without this, a job that printed nothing could pass the comparison below as 0 equal to 0.
    ASSERT_GT(pages, 0);
    EXPECT_EQ(pdfPageCount(path), pages);
    EXPECT_EQ(job.layout(), nullptr); // ended
}

} // namespace

namespace {

// The same sixty tasks: the later page rows repeat the column pages of the first, whose repeated texts
// (titles, timeline, legend) are laid out by then; the later rows lay out none of their own.
TEST_F(GanttPrintJobTest, EachRepeatedTextIsLaidOutOncePerJob)
{
    chartSixtyTasks();
    dravik::CGanttPrintJob job(m_chart, dravik::g_taskList, calendar, {}, QStringLiteral("PRJ-7"), mar(1));
    dravik::CPrintInfo info;
    ASSERT_TRUE(job.OnPreparePrinting(info));
    QImage page(1100, 850, QImage::Format_RGB32);
    QPainter painter(&page);
    // This test drives the job without runPrintLoop, so it sets the drawing area itself before
    // printing begins.
    info.drawRect = page.rect();
    job.OnBeginPrinting(painter, info);
    const int columnPages = int(job.layout()->columnPages().size());
    // Pages are column pages times page rows, so the quotient is the number of rows. With a single
    // row there would be no later pages to compare.
    ASSERT_GT(info.maxPage / columnPages, 1);
    // The page number travels in info.currentPage, which doubles as the loop counter. Save and
    // restore keep one page's painter state from reaching the next.
    const auto draw = [&](int from, int to) {
        for (info.currentPage = from; info.currentPage <= to; ++info.currentPage) {
            painter.save();
            job.OnPrint(painter, info);
            painter.restore();
        }
    };
    draw(1, columnPages);
    // Pages are numbered across a row first, so the first columnPages pages have met the titles,
    // timeline and legend of all column pages. This count is the baseline that must not grow.
    const int firstRow = job.repeatedTexts()->laidOut();
    EXPECT_GT(firstRow, 10);
    draw(columnPages + 1, info.maxPage);
    EXPECT_EQ(job.repeatedTexts()->laidOut(), firstRow);
    // Drawn again, the first row's pages lay out nothing either.
    draw(1, columnPages);
    EXPECT_EQ(job.repeatedTexts()->laidOut(), firstRow);
    painter.end();
    job.OnEndPrinting(info);
    EXPECT_EQ(job.repeatedTexts(), nullptr);
}

// A page drawn with its repeated texts laid out once still carries every text.
TEST(GanttPrintPage, TextsOfAPageWhoseRepeatedTextsAreKept)
{
    const PrintedChart chart;
    // Declared outside the loop so that it survives both passes: the first fills it, the second
    // draws from what it kept.
    g::GanttPrintTexts texts;
    for (int pass = 0; pass < 2; ++pass) {
        RecordedPage recorded(1040, 700, 96);
        QPainter painter(&recorded);
        g::GanttPrintPage(chart.layout, chart.nodes, chart.calendar, chart.style, &texts).draw(painter, 1);
        painter.end();
        QStringList page1;
        for (const QString& text : recorded.strings())
            page1.append(text.trimmed());
        // The page number is in the list too, so keeping the repeated texts must not lose one that
        // differs from page to page.
        for (const char* text : { "ID", "12(m)", "S", "M", "03 Mar, 2024", "10 Mar, 2024", "Task", "Completed",
                 "Milestone", "Critical", "Summary", "page 1 of 7" })
            EXPECT_TRUE(page1.contains(QString::fromLatin1(text))) << text << " pass " << pass;
    }
}

} // namespace
