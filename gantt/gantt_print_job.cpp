/*
 * Carries a Gantt chart through a print job. The constructor copies the nodes and their texts, so
 * later changes to the chart do not reach the job; only the calendar is held by reference and must
 * outlive it. Preparing sets the span and the default choice, beginning turns the choice into a
 * layout and a page count, each print call draws one page from that layout, and ending drops it.
 */
#include "gantt/gantt_print_job.h"

#include "core/prompt.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "gantt/gantt_chart_model.h"
#include "gantt/gantt_print_options.h"

#include <QFontMetrics>
#include <QPainter>

namespace dravik {

namespace {

const QString kMeasureText = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
constexpr double kLogicalScale = 1.2; // everything is drawn at 1/1.2 of its logical size
constexpr int kFontPoints = 8;

} // namespace

const QString CGanttPrintJob::kNoTasks = QStringLiteral("There are no task to be printed");

CGanttPrintJob::CGanttPrintJob(const gantt::GanttChartModel& chart, const CTaskList& list,
    const CWorkCalendar& calendar, const gantt::GanttPalette& palette, QString project, QDate today)
    : m_scale(chart.scale())
    , m_calendar(calendar)
{
    m_nodes.reserve(chart.nodes().size());
    for (const gantt::GanttNode& node : chart.nodes()) {
        gantt::GanttPrintNode& printed = m_nodes.emplace_back();
        // Copies the chart's part of the node only; the texts are added below, and name and owner
        // stay unset when listPos is outside the list.
        static_cast<gantt::GanttNode&>(printed) = node;
        printed.statusName = StatusName(node.status);
        if (node.listPos >= 0 && node.listPos < list.count()) {
            const CTaskRecord& task = list.at(node.listPos);
            printed.name = task.m_strName;
            printed.owner = task.m_strOwner;
        }
    }
    m_style.palette = palette;
    m_style.scale = m_scale;
    m_style.project = std::move(project);
    m_style.today = today;
}

bool CGanttPrintJob::OnPreparePrinting(CPrintInfo& info)
{
    (void)info;
    if (m_nodes.empty()) {
        showMessage(kNoTasks, PromptIcon::Information);
        return false;
    }
    m_span = gantt::GanttPrintSpan::of(m_nodes);
    // Discards the choice of an earlier run, so this must come before the option tab is made on
    // m_choice.
    m_choice = gantt::GanttPrintChoice();
    m_choice.from = m_span.first;
    m_choice.to = m_span.last;
    return true;
}

QList<QWidget*> CGanttPrintJob::createOptionTabs()
{
    return { new CGanttPrintOptions(m_choice) };
}

void CGanttPrintJob::OnBeginPrinting(QPainter& painter, CPrintInfo& info)
{
    m_device = info.drawRect;
    if (m_device.width() <= 0 || m_device.height() <= 0) {
        // Without a layout OnPrint draws nothing, and the division by the width below is never
        // reached.
        info.maxPage = 0;
        return;
    }
    m_logicalWidth = int(m_device.width() * kLogicalScale);
    // Keeps the page's proportions, rounded to the nearest pixel: 2400 by 3000 device pixels
    // become 2880 by 3600 logical ones. The product is taken in 64 bits so it cannot overflow.
    m_logicalHeight = int((qint64(m_logicalWidth) * m_device.height() + m_device.width() / 2) / m_device.width());

    m_style.text = QFont(QStringLiteral("Arial"));
    // At 360 dpi this gives 8 * 360 / 72 * 1.2 = 48 logical pixels; the floor of 1 keeps the size
    // valid for Qt.
    m_style.text.setPixelSize(std::max(1, int(kFontPoints * info.dpiY / 72 * kLogicalScale)));
    m_style.bold = m_style.text;
    m_style.bold.setWeight(QFont::Bold);
    // Measured on the painter's device, after the font size is set, because the whole layout is
    // built from these widths and heights.
    const QFontMetrics bold(m_style.bold, painter.device());

    gantt::GanttPrintMetrics m;
    m.w = bold.horizontalAdvance(kMeasureText) / 52;
    m.h = bold.height();
    m.left = int(0.25 * info.dpiX);
    m.top = int(0.75 * info.dpiY);
    m.right = m_logicalWidth - int(0.25 * info.dpiX);
    m.bottom = m_logicalHeight - int(0.75 * info.dpiY);
    m.dayWidth = gantt::GanttPrintMetrics::dayWidthFor(m.w, m_scale);
    m_style.headerHeight = int(0.5 * info.dpiY);
    m_style.legendHeight = int(0.5 * info.dpiY);

    const auto [from, to] = m_choice.rangeWithin(m_span);
    m_layout = gantt::GanttPrintLayout::build(m_nodes, from, to, m_choice.columns, m_span.longestName, m);
    m_texts = std::make_unique<gantt::GanttPrintTexts>();
    info.maxPage = m_layout->pageCount();
    info.currentPage = 1;
}

void CGanttPrintJob::OnPrint(QPainter& painter, CPrintInfo& info)
{
    if (!m_layout)
        return;
    // Maps the logical page onto the printable area, which does the shrinking by 1.2.
    painter.setViewport(info.drawRect);
    painter.setWindow(0, 0, m_logicalWidth, m_logicalHeight);
    gantt::GanttPrintPage(*m_layout, m_nodes, m_calendar, m_style, m_texts.get()).draw(painter, info.currentPage);
}

void CGanttPrintJob::OnEndPrinting(CPrintInfo& info)
{
    (void)info;
    // The choice and the span are kept; only what the begin step built is dropped.
    m_layout.reset();
    m_texts.reset();
}

} // namespace dravik
