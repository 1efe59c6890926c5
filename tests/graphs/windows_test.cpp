// The cost, usage and project graph windows opened through their templates in an MDI area, with
// their series given by the test; pane colours are probed on the panes' offscreen images.
#include "core/model/open_project.h"
#include "core/model/resource_limit.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "graphs/cost_graph_doc.h"
#include "graphs/cost_graph_frame.h"
#include "graphs/cost_graph_view.h"
#include "graphs/graph_commands.h"
#include "graphs/graph_doc.h"
#include "graphs/graph_form.h"
#include "graphs/graph_frame.h"
#include "graphs/graph_panes.h"
#include "graphs/graph_table_model.h"
#include "graphs/res_usage_doc.h"
#include "graphs/res_usage_frame.h"
#include "graphs/res_usage_view.h"
#include "graphs_fixture.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/view_kind.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QPieSeries>
#include <QScrollBar>

#include <memory>
#include <new>
#include <stdexcept>

namespace dravik {
namespace {

using graphstest::makeDays;
using graphstest::use;

// One application serves the whole test program: the static initializer runs on the first call
// only, and nothing here deletes the instance, so widgets of later fixtures still find it.
QApplication& app()
{
    // QApplication refers to argc and argv for as long as it lives, so they are static rather than
    // locals of the lambda.
    static int argc = 1;
    static char name[] = "graphs_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* instance = [] {
        // Qt picks its platform plugin while the application is constructed, so the variable must
        // be set before that. With the offscreen plugin the windows can be painted without a
        // display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *instance;
}

const QDate kMonday(2024, 2, 5);

// Compares the three colour channels exactly and ignores alpha. A probe must therefore hit a plain
// filled area, since a blended edge pixel would not match.
bool is(QRgb pixel, graphs::Rgb rgb)
{
    return qRed(pixel) == rgb.r && qGreen(pixel) == rgb.g && qBlue(pixel) == rgb.b;
}

// Whether some pixel of the image is clearly red (the limit's label or line).
bool anyRed(const QImage& image, int top = 0, int bottom = -1)
{
    // A negative bottom stands for the full height. Both ends are clamped to the image, so a
    // caller may pass rows such as limitY - 8 without pixel() being asked for a row outside it.
    bottom = bottom < 0 ? image.height() : std::min(bottom, image.height());
    for (int y = std::max(0, top); y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Ranges instead of one exact colour let the slightly blended pixels of drawn text
            // count as red too.
            if (qRed(p) > 200 && qGreen(p) < 110 && qBlue(p) < 110)
                return true;
        }
    return false;
}

// Converts to one fixed 32-bit format, so the pixel probes do not depend on the format the
// platform grabs in.
QImage grab(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Makes the application before any widget of the fixture.
struct WithApp {
    WithApp() { app(); }
};

// WithApp is a base and not a member because bases are constructed before members: m_area and
// m_combo are widgets and need the application to exist. A test fills m_days first, then opens a
// window, and probes it through m_usageView or m_costView, which stay null until then.
class GraphWindows : public ::testing::Test, private WithApp {
protected:
    GraphWindows()
    {
        // The tests start with the default statuses and a single task, since the windows answer an
        // empty task list with a message. A test that needs other tasks clears the list first.
        statusTables().fillDefaults();
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = 1;
        g_taskList.append(t);
        m_area.resize(1200, 700);
        m_area.show();
    }
    // Documents are closed in the destructor's body, while the members are still alive, because
    // their sources capture this and the usage document holds a pointer to m_combo. A test opens
    // only some of the templates, so the others are null and skipped.
    ~GraphWindows() override
    {
        for (CDocTemplate* t : { m_costTemplate.get(), m_usageTemplate.get(), m_graphTemplate.get() })
            if (t)
                t->closeAllDocuments();
        statusTables().clear();
    }

    // Opens the usage window with the given choice as the combo's one entry. The combo is filled
    // before the document is opened, so the choice is already there when the first graph is built;
    // the view is kept in m_usageView for the probes.
    ResUsageDoc* openUsage(const QString& choice)
    {
        m_combo.clear();
        m_combo.addItems({ choice });
        m_combo.setCurrentIndex(0);
        m_usageTemplate = std::make_unique<CDocTemplate>(
            250,
            [this] {
                auto* doc = new ResUsageDoc(dravik::openProject());
                // The lambda reads m_days at the time of the call, so a test can change the days
                // after opening and see them once the series is fetched again.
                doc->setSeriesSource([this] { return m_days; });
                doc->setResourceSource([this] { return resources; });
                doc->setCombo(&m_combo);
                return doc;
            },
            [] { return new CResusgFrame; }, [] { return new CResourceUsageView(dravik::session()); });
        auto* doc = qobject_cast<ResUsageDoc*>(m_usageTemplate->openDocument(&m_area, kViewUsage));
        m_usageView = qobject_cast<CResourceUsageView*>(doc->views().value(0));
        return doc;
    }

    // Works like openUsage but needs neither a combo nor resources, as the cost document is given
    // only the series source.
    CCostGraphDoc* openCost()
    {
        m_costTemplate = std::make_unique<CDocTemplate>(
            280,
            [this] {
                auto* doc = new CCostGraphDoc(dravik::openProject());
                doc->setSeriesSource([this] { return m_days; });
                return doc;
            },
            [] { return new CCostGraphFrame; }, [] { return new CCostGraphView(dravik::session()); });
        auto* doc = qobject_cast<CCostGraphDoc*>(m_costTemplate->openDocument(&m_area, kViewCostGraphs));
        m_costView = qobject_cast<CCostGraphView*>(doc->views().value(0));
        return doc;
    }

    // Runs a command the way the window offers it: found by id and required to be enabled. The
    // ASSERT and FAIL macros need a function returning void, and they leave only Run, so the
    // calling test goes on after a failure.
    static void Run(CChildFrame* frame, int id)
    {
        for (const WindowCommand& c : frame->windowCommands())
            if (c.id == id) {
                ASSERT_TRUE(c.enabled()) << id;
                c.run();
                return;
            }
        FAIL() << "no command " << id;
    }
    // An id that the window does not offer gives false, the same as a command that is disabled.
    static bool enabled(CChildFrame* frame, int id)
    {
        for (const WindowCommand& c : frame->windowCommands())
            if (c.id == id)
                return c.enabled();
        return false;
    }

    QMdiArea m_area;
    QComboBox m_combo;
    // Seven days from a Monday fill exactly one week, so the weekly scale leaves a single date
    // column. The days carry no usage until a test sets their entries.
    QList<CostDayNode> m_days = makeDays(kMonday, 7);
    // Two people and a printer: the choice of all human resources must keep A and C and leave B
    // out.
    QList<CResourceRecord> resources{ { "A", {}, "Team Member" }, { "B", {}, "Printer" },
        { "C", {}, "Project Manager" } };
    std::unique_ptr<CDocTemplate> m_costTemplate, m_usageTemplate, m_graphTemplate;
    CResourceUsageView* m_usageView = nullptr;
    CCostGraphView* m_costView = nullptr;
    // Declared last, so it is constructed after the other members but before the constructor's
    // body touches the task list, and destroyed after the destructor's body but before the other
    // members.
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(GraphWindows, UsageOverTheLimitIsRedOnlyWhileTheLimitIsBelowIt)
{
    // The first day lists one item for A and the second lists three, so only the second can go
    // over a limit of two.
    m_days[0].entries = { use("A", 0, { 1 }) };
    m_days[1].entries = { use("A", 0, { 4, 3, 2 }) };
    openUsage(QStringLiteral("A"));
    auto* graph = m_usageView->graphPane();
    // Three items on the busiest day give four levels. They share the height left after 45 pixels
    // of margins, so each is s pixels high.
    const int h = graph->viewport()->height(), L = 4, s = (h - 45) / L;
    ASSERT_EQ(m_usageView->levelCount(), L);
    ASSERT_EQ(m_usageView->axisPane()->paneHeight(), h);

    QImage image = grab(graph->viewport());
    // The plot starts at y = 10 and is h - 45 high, so it ends at h - 35; h - 37 lies just inside
    // the foot of a bar. x = 10 and x = 30 are the middles of the first two columns, each 20
    // pixels wide.
    EXPECT_TRUE(is(image.pixel(10, h - 37), graphs::kBarBlue));
    EXPECT_TRUE(is(image.pixel(30, h - 37), graphs::kOverloadRed));
    // Level 4 is at the top, y = 10, so two steps of s down is level 2, where the limit is drawn.
    const int limitY = 10 + 2 * s;
    // x = 100 is well to the right of the two bars, so red found here can only be the limit's
    // line. Three rows allow for a pixel of rounding.
    EXPECT_TRUE(anyRed(image.copy(100, limitY - 1, 10, 3)));
    EXPECT_TRUE(anyRed(grab(m_usageView->axisPane()), limitY - 8, limitY + 12)); // the 200% label

    // A limit of 7 is above both the three items and the four levels shown, so the bar turns blue
    // and neither line nor label is left to find. The view is updated by hand to take up the new
    // limit.
    setResourceLimit(7);
    m_usageView->onUpdate(nullptr, 0);
    image = grab(graph->viewport());
    EXPECT_TRUE(is(image.pixel(30, h - 37), graphs::kBarBlue));
    EXPECT_FALSE(anyRed(image));
    EXPECT_FALSE(anyRed(grab(m_usageView->axisPane())));
}

TEST_F(GraphWindows, ThreeResourcesDrawNavyPurpleAndTealInGraphAndLegend)
{
    // All three use the same day, so their bars stand side by side in steps of 20 pixels: x = 10,
    // 30 and 50.
    m_days[0].entries = { use("C", 0, { 3 }), use("B", 0, { 2 }), use("A", 0, { 1 }) };
    openUsage(QStringLiteral("All Resources"));
    const int h = m_usageView->graphPane()->viewport()->height();
    const QImage graph = grab(m_usageView->graphPane()->viewport());
    const QImage legend = grab(m_usageView->legendPane());
    const graphs::Rgb colours[] = { { 0, 0, 128 }, { 128, 0, 128 }, { 0, 128, 128 } };
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(is(graph.pixel(20 * k + 10, h - 37), colours[k])) << k;
        // Legend entries are 40 pixels apart, with swatches probed at y = 25, 65 and 105. Checking
        // the same k in both panes ties each bar to its legend entry.
        EXPECT_TRUE(is(legend.pixel(14, 25 + 40 * k), colours[k])) << k;
    }
}

TEST_F(GraphWindows, UsageCommandsKeepScaleAndFilterAndGateTheLine)
{
    m_days[0].entries = { use("A", 0, { 1 }) };
    ResUsageDoc* doc = openUsage(QStringLiteral("All Human Resources"));
    CChildFrame* frame = m_usageView->parentFrame();
    EXPECT_EQ(doc->state().filter().resourceIds, (QStringList{ "A", "C" }));
    // The line graph is offered only when the filter holds a single resource. Here it holds two;
    // after B is chosen below it holds one.
    EXPECT_FALSE(enabled(frame, graphcmd::kLineGraph));
    Run(frame, graphcmd::kScaleWeekly);
    // C is added after the window was opened, so its row can appear only if the refresh asks the
    // series source again. The scale and filter checks then show that the refresh did not reset
    // them.
    m_days[3].entries = { use("C", 0, { 2 }) };
    Run(frame, cmd::kRefresh);
    EXPECT_EQ(doc->state().series().scale(), graphs::Scale::Weekly);
    EXPECT_EQ(doc->state().filter().resourceIds, (QStringList{ "A", "C" }));
    EXPECT_EQ(m_usageView->tablePane()->model()->rowCount(), 3); // A, C and the totals

    // Activation refills the combo without redrawing; choosing a resource draws it.
    frame->onActivate(true);
    EXPECT_EQ(m_combo.count(), 9);
    EXPECT_EQ(m_combo.currentText(), "All Human Resources");
    // findText matches whole entries by default, and setting the index signals the document just
    // as a user's choice would.
    m_combo.setCurrentIndex(m_combo.findText("B"));
    EXPECT_EQ(doc->state().filter().resourceIds, QStringList{ "B" });
    EXPECT_TRUE(enabled(frame, graphcmd::kLineGraph));
    // The tester checks the model at once and then follows its signals while the selection
    // changes. In Warning mode it logs what it finds instead of stopping the run.
    QAbstractItemModelTester tester(
        m_usageView->tablePane()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);

    // "A" begins like "All Resources"; coming back to the window keeps the resource.
    m_combo.setCurrentIndex(m_combo.findText("A"));
    EXPECT_EQ(doc->state().filter().resourceIds, QStringList{ "A" });
    frame->onActivate(false);
    frame->onActivate(true);
    EXPECT_EQ(m_combo.currentText(), "A");
    EXPECT_EQ(doc->state().filter().resourceIds, QStringList{ "A" });
}

TEST_F(GraphWindows, CostGraphBarsAxisAndTable)
{
    m_days[1].entries = { use("A", 120.4, { 1 }) };
    m_days[2].entries = { use("A", 75, { 1 }) };
    CCostGraphDoc* doc = openCost();
    // The dearest day costs 120.4, so an axis that runs to 171 leaves free space above its bar.
    EXPECT_EQ(m_costView->scaleMaximum(), 171.0);
    auto* graph = m_costView->graphPane();
    const int h = graph->viewport()->height();
    EXPECT_EQ(m_costView->axisPane()->paneHeight(), h);
    const QImage image = grab(graph->viewport());
    // x = 75 falls in the second day's column. Its bar takes about 120.4 / 171, or 70 percent, of
    // the height, so the low probe meets the bar and the one at y = 16 meets the background.
    EXPECT_TRUE(is(image.pixel(75, h - 22), graphs::kBarBlue));
    EXPECT_TRUE(is(image.pixel(75, 16), graphs::Rgb{ 255, 255, 255 })); // above the bar

    QAbstractItemModelTester tester(
        m_costView->tablePane()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const QAbstractItemModel* model = m_costView->tablePane()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Feb 05, 2024");
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toString(), "A");
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "120.400");
    // Columns 0 to 6 are the seven days and column 7 is the total: 120.4 + 75 = 195.4.
    EXPECT_EQ(model->data(model->index(0, 7)).toString(), "195.400");

    CChildFrame* frame = m_costView->parentFrame();
    Run(frame, graphcmd::kToggleScale);
    EXPECT_EQ(doc->state().scale(), graphs::Scale::Weekly);
    // The seven days shrink to one week in column 0, which moves the total to column 1. The
    // pointer was taken before the command, so the view has to keep the same model object when the
    // scale changes.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Total");
    Run(frame, graphcmd::kToggleType);
    EXPECT_EQ(doc->state().type(), graphs::GraphType::Line);
    EXPECT_FALSE(is(grab(graph->viewport()).pixel(75, h - 22), graphs::kBarBlue)); // a line, no bars
}

// A sideways scroll moves what is drawn and paints only the strip it uncovers, as the screen does;
// the line must come out the same as when the whole pane is painted.
TEST_F(GraphWindows, CostGraphLineIsWholeAfterASidewaysScroll)
{
    m_days = makeDays(kMonday, 60);
    // Costs jump between 10 and 109 (10, 47, 84, 21 and so on), so the line slopes steeply and
    // leaves many pixels in even a narrow strip.
    for (int i = 0; i < m_days.size(); ++i)
        m_days[i].entries = { use("A", (i * 37) % 100 + 10, { 1 }) };
    CCostGraphDoc* doc = openCost();
    Run(m_costView->parentFrame(), graphcmd::kLineGraph);
    ASSERT_EQ(doc->state().type(), graphs::GraphType::Line);
    QWidget* viewport = m_costView->graphPane()->viewport();
    const QSize size = viewport->size();
    const auto render = [viewport, size] {
        QImage image(size, QImage::Format_RGB32);
        viewport->render(&image);
        return image;
    };
    // Counts the line's pixels in the columns from left up to but not including right.
    const auto blue = [](const QImage& image, int left, int right) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x < right; ++x)
                count += is(image.pixel(x, y), graphs::kLineGraphBlue);
        return count;
    };
    QScrollBar* bar = m_costView->graphPane()->horizontalScrollBar();
    // Starting at 1200 leaves room for the four steps back, 162 pixels in all.
    bar->setValue(1200);
    // Back towards the start: what was drawn moves right and the strip at the left edge is painted.
    for (const int dx : { 30, 13, 74, 45 }) {
        const QImage before = render();
        // Lowering the value by dx moves the contents dx pixels to the right.
        bar->setValue(bar->value() - dx);
        QImage scrolled(size, QImage::Format_RGB32);
        // The painter is a temporary that ends with this statement, which matters because render()
        // below opens its own painter on the same image. The copy fills the columns from dx on,
        // and the strip fills the rest, so no pixel stays unset.
        QPainter(&scrolled).drawImage(dx, 0, before);
        const QRect strip(0, 0, dx, size.height());
        viewport->render(&scrolled, strip.topLeft(), QRegion(strip));
        const QImage whole = render();
        const int drawn = blue(whole, 0, dx);
        // Without this check the comparison below would also pass if neither image had any line in
        // the strip.
        EXPECT_GT(drawn, 0) << dx;
        // The pen's ends may fall a pixel apart where the strip was cut; a missing segment is dozens.
        EXPECT_NEAR(blue(scrolled, 0, dx), drawn, 3) << dx;
    }
}

TEST_F(GraphWindows, NoTasksOpensEmptyWindowsWithAMessage)
{
    // Removes the fixture's one task before either window is opened; each of the two then raises
    // the message once.
    g_taskList.Clear();
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    openCost();
    openUsage(QString());
    EXPECT_EQ(
        prompt.texts(), (QStringList{ "There are no tasks in the project", "There are no tasks in the project" }));
    EXPECT_EQ(m_costView->graphPane()->graphWidth(), 0);
    EXPECT_EQ(m_usageView->tablePane()->model()->rowCount(), 1);
}

TEST_F(GraphWindows, ProjectGraphsShowPieAndBarsAndReportWhatTheyCannotShow)
{
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    m_graphTemplate = std::make_unique<CDocTemplate>(
        237, [] { return new CGraphDoc; }, [] { return new CGraphFrame; },
        [] { return new CGraphForm(dravik::openProject(), dravik::session()); });
    auto* doc = m_graphTemplate->openDocument(&m_area, kViewGraphs);
    auto* form = qobject_cast<CGraphForm*>(doc->views().value(0));
    QChart* chart = form->chartView()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(chart->series().first());
    // qobject_cast yields null for another kind of series, so the test stops here before the
    // pointer is used.
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->count(), 20);
    EXPECT_TRUE(chart->legend()->isVisible());
    EXPECT_EQ(chart->plotAreaBackgroundBrush().color(), QColor(Qt::white));
    EXPECT_GE(form->chartView()->width(), 400);
    EXPECT_GE(form->chartView()->height(), 250);

    form->BuildGraph(QStringLiteral("Total Tasks Vs Completion Time"));
    // The chart is asked for again through the form after each build rather than kept in the
    // earlier pointer. value(0) gives null for an empty list, which the ASSERT catches.
    auto* bars = qobject_cast<QBarSeries*>(form->chartView()->chart()->series().value(0));
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count(), 8);

    form->BuildGraph(QStringLiteral("Total Tasks Vs Users")); // the one task has no owner
    EXPECT_EQ(prompt.texts(), QStringList{ "There is no data satisfying this condition" });
    // With no data to show, the message comes up and the earlier graph stays, still with its 8 bar
    // sets.
    EXPECT_EQ(qobject_cast<QBarSeries*>(form->chartView()->chart()->series().value(0))->count(), 8);
}

TEST_F(GraphWindows, AGraphThatFailsIsReportedAndLeavesAnEmptyChart)
{
    testsupport::ScriptedPrompt prompt;
    PromptScope scope(prompt);
    m_graphTemplate = std::make_unique<CDocTemplate>(
        237, [] { return new CGraphDoc; }, [] { return new CGraphFrame; },
        [] { return new CGraphForm(dravik::openProject(), dravik::session()); });
    auto* form = qobject_cast<CGraphForm*>(m_graphTemplate->openDocument(&m_area, kViewGraphs)->views().value(0));
    struct Case {
        std::function<void()> fail;
        const char* message;
    };
    // Running out of memory has its own message; the other case stands for a different standard
    // exception.
    const Case cases[] = {
        { [] { throw std::bad_alloc(); },
            "Application has run out of memory, close some of the other applications and try again" },
        { [] { throw std::runtime_error("no array"); },
            "Some required components are missing, make sure the application is installed properly" },
    };
    for (const Case& c : cases) {
        prompt.clear();
        // A graph that works is built first, so the empty chart at the end shows that the failure
        // cleared it.
        form->BuildGraph(QStringLiteral("Total Tasks Vs Task Status"));
        ASSERT_FALSE(form->chartView()->chart()->series().isEmpty());
        // The builder holds c by reference and must not outlive this turn of the loop. The
        // ordinary builder is put back below, which also lets the next case start with a graph
        // that works.
        form->setBuilder([&c](const QString&) -> graphs::ProjectGraphResult {
            c.fail();
            return {};
        });
        form->BuildGraph(QStringLiteral("Total Tasks Vs Users"));
        EXPECT_EQ(prompt.texts(), QStringList{ c.message });
        EXPECT_EQ(prompt.messages().at(0).caption, "Tembrel");
        EXPECT_TRUE(form->chartView()->chart()->series().isEmpty());
        form->setBuilder([](const QString& name) {
            return graphs::buildProjectGraph(name, g_taskList, statusTables(), QDateTime::currentDateTime());
        });
    }
}

TEST_F(GraphWindows, ProjectedMonthEqualToAPlannedOneKeepsItsOwnBar)
{
    g_taskList.Clear();
    for (int no : { 1, 2 }) {
        CTaskRecord t;
        t.m_nTaskNo = t.m_nRow = no;
        // The first task is closed and ends on 10 January; the second has status 1 and ends on 20
        // January. Both therefore fall in the same month.
        t.m_nStatus = no == 1 ? StatusTables::kFirstClosedStatus : 1;
        t.m_tPlannedStart = QDate(2024, 1, 7).startOfDay();
        t.m_tPlannedEnd = QDate(2024, 1, no == 1 ? 10 : 20).startOfDay();
        t.m_tActualEnd = t.m_tPlannedEnd;
        g_taskList.append(t);
    }
    m_graphTemplate = std::make_unique<CDocTemplate>(
        237, [] { return new CGraphDoc; }, [] { return new CGraphFrame; },
        [] { return new CGraphForm(dravik::openProject(), dravik::session()); });
    auto* form = qobject_cast<CGraphForm*>(m_graphTemplate->openDocument(&m_area, kViewGraphs)->views().value(0));
    // A fixed time between the two end dates keeps the result independent of the day the test
    // runs. The clock is set after the window has opened, so the graph is built again below.
    form->setClock([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
    form->BuildGraph(QStringLiteral("Tasks Vs Actual Completion"));
    // Projected a quarter of the span after 20 January: January again.
    QChart* chart = form->chartView()->chart();
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    // QBarCategoryAxis drops a category whose text it already has, so the repeated month needs a
    // label that differs. The checks trim or cut to the 8 characters of the month and year, which
    // leaves open what makes the labels differ.
    EXPECT_EQ(axis->count(), 3);
    EXPECT_EQ(axis->at(0).trimmed(), "Jan,2024");
    EXPECT_EQ(axis->at(2).left(8), "Jan,2024");
}

} // namespace
} // namespace dravik
