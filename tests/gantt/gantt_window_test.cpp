// The Gantt window opened through its template in an MDI area, as the main frame opens it.
#include "gantt/gantt_chart_pane.h"
#include "gantt/gantt_child_frame.h"
#include "gantt/gantt_details_dlg.h"
#include "gantt/gantt_doc.h"
#include "gantt/gantt_grid_model.h"
#include "gantt/gantt_headers.h"
#include "gantt/gantt_view.h"
#include "shell/print_preview.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "core/model/task_model.h"
#include "shell/document_template.h"
#include "shell/view_kind.h"
#include "tests/gantt/gantt_fixture.h"

namespace {

using dravik::CGanttDoc;
using dravik::CGanttView;
using dravik::g_taskList;

class GanttWindowTest : public gantttest::GanttTest {
protected:
    GanttWindowTest()
    {
        gantttest::app();
        // A plan of 30 tasks: 1 a summary over the rest, 12 a milestone, each task after the one before.
        dravik::CTaskRecord summary = Task(1, mar(4), mar(30));
        summary.m_bSummary = true;
        summary.m_strName = QStringLiteral("Project");
        add(summary);
        for (int no = 2; no <= 30; ++no) {
            dravik::CTaskRecord t = Task(no, mar(4).addDays(no - 2), mar(4).addDays(no - 1), { no == 2 ? 0 : no - 1 });
            if (no == 2)
                t.m_preds = {};
            t.m_nLevel = 1;
            t.m_bMilestone = no == 12;
            t.m_nStatus = no % 3 == 0 ? 18 : 1;
            t.m_strOwner = QStringLiteral("ann");
            add(t);
        }
        m_area = std::make_unique<QMdiArea>();
        m_templ = std::make_unique<dravik::CDocTemplate>(
            245, [] { return new CGanttDoc(dravik::openProject()); }, [] { return new dravik::CGanttChildFrame; },
            [] { return new CGanttView(dravik::taskModel(), dravik::session()); });
        m_area->resize(1200, 700);
        m_area->show();
        openWindow();
        m_doc->setClock([] { return QDate(2024, 3, 10); });
        activate();
        // The window is painted before its chart is built.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_doc->buildCount() > 0; }));
    }
    ~GanttWindowTest() override
    {
        if (m_doc)
            m_doc->onCloseDocument();
    }

    // A new Gantt chart window, as the main frame opens one: not active yet.
    void openWindow()
    {
        m_doc = qobject_cast<CGanttDoc*>(m_templ->openDocument(m_area.get(), dravik::kViewGantt));
        ASSERT_TRUE(m_doc);
        m_view = qobject_cast<CGanttView*>(m_doc->views().value(0));
        m_frame = m_view->parentFrame();
    }
    void reopenWindow()
    {
        m_doc->onCloseDocument();
        QCoreApplication::processEvents();
        openWindow();
    }

    // What the main frame does when the window becomes active.
    void activate()
    {
        m_area->setActiveSubWindow(m_frame);
        m_frame->onActivate(true);
    }

    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<dravik::CDocTemplate> m_templ;
    QPointer<CGanttDoc> m_doc;
    CGanttView* m_view = nullptr;
    dravik::CChildFrame* m_frame = nullptr;
};

TEST_F(GanttWindowTest, ActivationBuildsTheChartOnceUntilThePlanChanges)
{
    ASSERT_TRUE(m_doc);
    EXPECT_EQ(m_doc->buildCount(), 1);
    EXPECT_EQ(m_doc->model().nodes().size(), 30u);
    // Focus moving around does not rebuild an unchanged chart.
    m_frame->onActivate(false);
    activate();
    activate();
    EXPECT_EQ(m_doc->buildCount(), 1);

    // An edit while the chart is active rebuilds it once, after the burst of changes.
    g_taskList.edit(4)->m_nStatus = 7;
    g_taskList.edit(5)->m_nStatus = 8;
    EXPECT_TRUE(m_doc->isStale());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_doc->buildCount(), 2);
    EXPECT_EQ(m_doc->model().nodes().at(4).status, 7);

    // An edit while another window is active waits for the chart's next activation.
    m_area->setActiveSubWindow(nullptr);
    m_frame->onActivate(false);
    g_taskList.edit(6)->m_nStatus = 9;
    QCoreApplication::processEvents();
    EXPECT_EQ(m_doc->buildCount(), 2);
    activate();
    EXPECT_EQ(m_doc->buildCount(), 3);
    EXPECT_EQ(m_doc->model().nodes().at(6).status, 9);
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && onPaint)
            onPaint();
        return false;
    }
};

TEST_F(GanttWindowTest, ANewWindowIsOnScreenBeforeItsChartIsBuilt)
{
    reopenWindow();
    int buildsAtFirstPaint = -1;
    PaintCounter paints(m_view->chartPane()->viewport());
    paints.onPaint = [&] {
        if (buildsAtFirstPaint < 0)
            buildsAtFirstPaint = m_doc->buildCount();
    };
    activate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_doc->buildCount() > 0; }));
    EXPECT_EQ(buildsAtFirstPaint, 0);
    EXPECT_EQ(m_doc->buildCount(), 1);
    EXPECT_EQ(m_doc->model().nodes().size(), 30u);
    // Once on screen, an activation builds a stale chart at once.
    g_taskList.edit(4)->m_nStatus = 7;
    m_frame->onActivate(false);
    m_area->setActiveSubWindow(nullptr);
    QCoreApplication::processEvents();
    activate();
    EXPECT_EQ(m_doc->buildCount(), 2);
}

TEST_F(GanttWindowTest, APreviewAskedForBeforeTheChartIsBuiltShowsTheChart)
{
    reopenWindow();
    activate();
    int pagesShown = -1;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<dravik::CPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || preview->pageCount() == 0)
            return;
        pagesShown = preview->pageCount();
        preview->close();
    });
    poll.start();
    m_view->OnFilePrintPreview();
    EXPECT_GT(pagesShown, 0);
    EXPECT_EQ(m_doc->buildCount(), 1);
}

TEST_F(GanttWindowTest, RefreshIsF5Alone)
{
    auto* chart = m_view->chartPane();
    const int before = m_doc->buildCount();
    QTest::keyClick(chart, Qt::Key_T); // 't' is 116, as F5's virtual key is
    QTest::keyClick(chart, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(m_doc->buildCount(), before);
    QTest::keyPress(chart, Qt::Key_F5);
    QTest::keyRelease(chart, Qt::Key_F5);
    EXPECT_EQ(m_doc->buildCount(), before + 1);
}

TEST_F(GanttWindowTest, TheTaskGridReadsTheTaskModel)
{
    dravik::CGanttGridModel* grid = m_view->gridModel();
    QAbstractItemModelTester tester(grid, QAbstractItemModelTester::FailureReportingMode::Warning);
    // As tall as the chart: a row per task of the list and one more.
    ASSERT_EQ(grid->rowCount(), 31);
    auto text = [&](int row, int column) { return grid->index(row, column).data().toString(); };
    EXPECT_EQ(text(0, 1), QStringLiteral("Project"));
    EXPECT_TRUE(grid->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(text(11, 0), QStringLiteral("12(M)"));
    EXPECT_EQ(text(3, 1), QStringLiteral(" Task 4"));
    EXPECT_EQ(text(3, 2), QStringLiteral("Started"));
    EXPECT_EQ(text(3, 3), QStringLiteral("ann"));
    EXPECT_FALSE(grid->index(3, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(text(30, 1), QString());

    // A filtered chart shows its own rows, in the chart's order.
    dravik::gantt::GanttFilter f;
    f.category = dravik::gantt::kCompleteTasks;
    m_doc->setFilter(f);
    m_doc->onFilterChange();
    EXPECT_EQ(text(0, 0), QStringLiteral("3"));
    EXPECT_EQ(text(1, 0), QStringLiteral("6"));

    // A task removed from the plan leaves no stale row behind.
    g_taskList.removeAt(2);
    EXPECT_EQ(text(0, 0), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(text(0, 0), QStringLiteral("6"));
}

TEST_F(GanttWindowTest, GridAndHeaderScrollWithTheChart)
{
    QCoreApplication::processEvents();
    auto* chart = m_view->chartPane();
    // The Days scale opened on today's column (or as far right as the chart goes).
    EXPECT_EQ(chart->horizontalScrollBar()->value(),
        std::min(
            int(m_doc->model().chartStart().daysTo(QDate(2024, 3, 10))) * 20, chart->horizontalScrollBar()->maximum()));

    m_area->resize(900, 300);
    QCoreApplication::processEvents();
    ASSERT_EQ(chart->verticalScrollBar()->maximum(), m_view->taskGrid()->verticalScrollBar()->maximum());
    ASSERT_GT(chart->verticalScrollBar()->maximum(), 60);
    chart->verticalScrollBar()->setValue(60);
    EXPECT_EQ(m_view->taskGrid()->verticalScrollBar()->value(), 60);
    // The wheel over the grid scrolls the chart, and the grid with it.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view->taskGrid()->viewport(), &wheel);
    EXPECT_GT(chart->verticalScrollBar()->value(), 60);
    EXPECT_EQ(m_view->taskGrid()->verticalScrollBar()->value(), chart->verticalScrollBar()->value());
    EXPECT_EQ(m_view->splitter()->count(), 2);
}

TEST_F(GanttWindowTest, AClickOnABarShowsItsDetails)
{
    QCoreApplication::processEvents();
    auto* chart = m_view->chartPane();
    chart->horizontalScrollBar()->setValue(0);
    chart->verticalScrollBar()->setValue(0);
    const dravik::gantt::GanttNode& node = m_doc->model().nodes().at(11);
    QString shownId;
    QString shownSlack;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<dravik::CGanttTaskDetailsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shownId = dlg->fieldText(1145);
        shownSlack = dlg->fieldText(1151);
        dlg->accept();
    });
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, node.bar.center());
    EXPECT_EQ(shownId, QStringLiteral("12 (Milestone)"));
    EXPECT_EQ(shownSlack, QStringLiteral("This task is a critical task"));

    // A click beside every bar opens nothing.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, QPoint(node.bar.left() - 30, node.bar.top()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(GanttWindowTest, ThePaneDrawsTheChart)
{
    QCoreApplication::processEvents();
    auto* chart = m_view->chartPane();
    chart->horizontalScrollBar()->setValue(0);
    chart->verticalScrollBar()->setValue(0);
    const QImage shot = chart->viewport()->grab().toImage();
    const dravik::gantt::GanttNode& node = m_doc->model().nodes().at(2); // complete: filled end to end
    const QColor fill = shot.pixelColor(node.bar.left() + node.bar.width() / 2, node.bar.top() + 4);
    EXPECT_EQ(fill, QColor(64, 128, 128));
    // Critical bars carry the red outline.
    EXPECT_EQ(shot.pixelColor(node.bar.left() + 2, node.bar.top()), QColor(255, 0, 0));
}

// A plan with no task still opens its chart: the pane paints the time grid and no row.
class GanttEmptyPlanTest : public gantttest::GanttTest { };

TEST_F(GanttEmptyPlanTest, PaintsItsChart)
{
    gantttest::app();
    QMdiArea area;
    const auto templ = std::make_unique<dravik::CDocTemplate>(
        245, [] { return new CGanttDoc(dravik::openProject()); }, [] { return new dravik::CGanttChildFrame; },
        [] { return new CGanttView(dravik::taskModel(), dravik::session()); });
    area.resize(800, 500);
    area.show();
    QPointer<CGanttDoc> doc = qobject_cast<CGanttDoc*>(templ->openDocument(&area, dravik::kViewGantt));
    ASSERT_TRUE(doc);
    auto* view = qobject_cast<CGanttView*>(doc->views().value(0));
    doc->setClock([] { return QDate(2024, 3, 10); });
    area.setActiveSubWindow(view->parentFrame());
    view->parentFrame()->onActivate(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(doc->model().nodes().empty());
    const QImage shot = view->chartPane()->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    doc->onCloseDocument();
}

} // namespace
