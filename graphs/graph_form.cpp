/*
 * Shows one project graph at a time as a Qt chart. A graph's name, from the combo or the first in
 * the list at start, goes to the m_build function; the data it returns is made into a new chart by
 * makeChart, which replaces the one in the view. Choosing in the combo and activating the view
 * both lead to the same BuildGraph, where failures are caught and reported.
 */
#include "graphs/graph_form.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/open_project.h"
#include "shell/plan_window.h"
#include "shell/toolbar_choices.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QValueAxis>
#include <QVBoxLayout>

#include <new>

namespace dravik {

namespace {

// The chart type of the last graph shown, as the chart component numbers it.
int g_nGraphChartType = 1;

QFont pointFont(int points)
{
    QFont font;
    font.setPointSize(points);
    return font;
}

// Twenty colours that stay apart from each other, for slices and series.
QColor seriesColour(int i)
{
    static const QRgb colours[]
        = { 0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf,
              0xaec7e8, 0xffbb78, 0x98df8a, 0xff9896, 0xc5b0d5, 0xc49c94, 0xf7b6d2, 0xc7c7c7, 0xdbdb8d, 0x9edae5 };
    // The colours repeat after twenty columns. QColor ignores the alpha of a QRgb, so these values
    // without one still come out opaque.
    return QColor(colours[i % 20]);
}

// The category axis keeps one category per text: a month that comes twice (the projected month may
// be the last planned one) is told apart by an invisible mark.
QStringList distinctLabels(const QStringList& labels)
{
    QStringList out;
    for (QString label : labels) {
        // A loop, because a label may come more than twice: the third "Mar" gets two marks.
        while (out.contains(label))
            label += QChar(0x200B);
        out.append(label);
    }
    return out;
}

// Returns a new chart that the caller must place in a view or delete. It also updates
// g_nGraphChartType, so building a chart has an effect beyond the chart itself.
QChart* makeChart(const CGraphData& g)
{
    auto* chart = new QChart;
    if (g.chartType == 'p') {
        // The task-status graph: one slice per column of its one row, a flat pie.
        auto* pie = new QPieSeries(chart);
        for (int c = 0; c < g.columns; ++c)
            pie->append(g.columnLabels.value(c), g.value(0, c))->setBrush(seriesColour(c));
        chart->addSeries(pie);
    } else {
        auto* bars = new QBarSeries(chart);
        // Each column of the data becomes a bar set with one value per row, so the rows form the
        // groups along the bottom axis.
        for (int c = 0; c < g.columns; ++c) {
            auto* set = new QBarSet(g.columnLabels.value(c));
            set->setColor(seriesColour(c));
            for (int r = 0; r < g.rows; ++r)
                set->append(g.value(r, c));
            bars->append(set);
        }
        chart->addSeries(bars);
        auto* categories = new QBarCategoryAxis(chart);
        categories->append(distinctLabels(g.rowLabels));
        categories->setLabelsFont(pointFont(10));
        // An axis must belong to the chart before a series can be attached to it, and the series
        // was added above for the same reason.
        chart->addAxis(categories, Qt::AlignBottom);
        bars->attachAxis(categories);
        auto* values = new QValueAxis(chart);
        values->setLabelFormat(QStringLiteral("%d"));
        values->setLabelsFont(pointFont(10));
        int largest = 0;
        for (int v : g.values)
            largest = std::max(largest, v);
        // With all values zero the range would be empty, so the top is at least 1. The rounding to
        // nice numbers works from this range and has to follow it.
        values->setRange(0, std::max(1, largest));
        values->applyNiceNumbers();
        if (!g.valueAxisTitle.isEmpty())
            values->setTitleText(g.valueAxisTitle);
        chart->addAxis(values, Qt::AlignLeft);
        bars->attachAxis(values);
    }
    chart->setTitle(g.title);
    chart->setTitleFont(pointFont(12));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    g_nGraphChartType = graphs::chartTypeCode(g.chartType, g.is2D, g_nGraphChartType);
    return chart;
}

} // namespace

// The project and session are held by reference and must outlive the form. The builder asks m_now
// at each build, so a clock set later is used from the next graph on. Without a plan window the
// plan counts as closed, and activation then rebuilds the chart.
CGraphForm::CGraphForm(
    COpenProject& project, const Session& session, std::shared_ptr<const PlanWindow> planWindow, QWidget* parent)
    : CView(parent)
    , m_session(session)
    , m_now([] { return QDateTime::currentDateTime(); })
    , m_planOpen([planWindow = std::move(planWindow)] { return planWindow && planWindow->isOpen(); })
    , m_build([this, &project](const QString& name) {
        return graphs::buildProjectGraph(name, project.taskList(), statusTables(), m_now());
    })
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_chartView = new QChartView(new QChart);
    m_chartView->setObjectName(QStringLiteral("1004"));
    m_chartView->setMinimumSize(400, 250);
    m_chartView->setBackgroundBrush(Qt::white);
    scroll->setWidget(m_chartView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void CGraphForm::setCombo(QComboBox* combo)
{
    // Without this the former combo would go on triggering builds in this form.
    if (m_combo)
        disconnect(m_combo, nullptr, this, nullptr);
    m_combo = combo;
    // The activated signal comes from a choice by the user, also of the same entry again, and not
    // from code that sets the index.
    if (m_combo)
        connect(m_combo, &QComboBox::activated, this, [this] { BuildGraph(); });
}

void CGraphForm::onInitialUpdate()
{
    // A combo set before the first update is kept.
    if (WindowContext* c = context(); c && !m_combo)
        setCombo(c->choices().graphKindBox());
    if (CChildFrame* frame = parentFrame())
        frame->setWindowTitle(QStringLiteral("Project Graph - %1").arg(m_session.project));
    // Built by name, so the window opens with a chart even when nothing is selected in the combo.
    BuildGraph(graphs::projectGraphNames().first());
}

void CGraphForm::onActivateView(bool active)
{
    if (!active || m_planOpen())
        return;
    WaitCursor wait;
    BuildGraph();
}

void CGraphForm::BuildGraph()
{
    if (m_combo && m_combo->currentIndex() >= 0)
        BuildGraph(m_combo->currentText());
}

void CGraphForm::BuildGraph(const QString& name)
{
    // A graph that can't be built is reported and leaves an empty chart; the program goes on.
    try {
        // A result without a graph leaves the current chart in place, with its message shown if it
        // has one. Making the chart is inside the try as well, so its exceptions are handled like
        // those of the builder.
        const graphs::ProjectGraphResult result = m_build(name);
        if (result.graph)
            ShowGraphData(*result.graph);
        else if (!result.message.isEmpty())
            showMessage(result.message, PromptIcon::Information);
    } catch (const std::bad_alloc&) {
        showEmptyChart();
        showMessage(
            QStringLiteral("Application has run out of memory, close some of the other applications and try again"),
            PromptIcon::Error, QStringLiteral("Tembrel"));
    } catch (const std::exception&) {
        showEmptyChart();
        showMessage(
            QStringLiteral("Some required components are missing, make sure the application is installed properly"),
            PromptIcon::Error, QStringLiteral("Tembrel"));
    }
}

void CGraphForm::ShowGraphData(const CGraphData& graph)
{
    QChart* old = m_chartView->chart();
    // The new chart is made before the view is touched, so if that throws the old one is still in
    // place. The view gives up ownership of the chart it had, which is why it is deleted here,
    // after the swap.
    m_chartView->setChart(makeChart(graph));
    delete old;
}

void CGraphForm::showEmptyChart()
{
    QChart* old = m_chartView->chart();
    auto* chart = new QChart;
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    m_chartView->setChart(chart);
    delete old;
}

} // namespace dravik
