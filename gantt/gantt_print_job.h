#pragma once

#include "gantt/gantt_print_node.h"
#include "gantt/gantt_palette.h"
#include "gantt/gantt_print_layout.h"
#include "gantt/gantt_print_page.h"
#include "gantt/gantt_print_texts.h"
#include "shell/print_job.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace dravik {

class CTaskList;
class CWorkCalendar;

namespace gantt {
class GanttChartModel;
}

// The printed Gantt chart: the chart's nodes as they are when printing starts, laid out once per job
// on the printer's page (a logical page 1.2 times the device's pixels, margins of a quarter inch and
// half an inch more above and below for the header texts and the legend), one page drawn per call.
class CGanttPrintJob : public CPrintJob {
public:
    static const QString kNoTasks; // "There are no task to be printed"

    // The chart's texts come from the list it was built from.
    CGanttPrintJob(const gantt::GanttChartModel& chart, const CTaskList& list, const CWorkCalendar& calendar,
        const gantt::GanttPalette& palette, QString project, QDate today);

    bool OnPreparePrinting(CPrintInfo& info) override;
    QList<QWidget*> createOptionTabs() override;
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override;
    void OnPrint(QPainter& painter, CPrintInfo& info) override;
    void OnEndPrinting(CPrintInfo& info) override;

    // What the dialog's own page chose (the whole span and every column after preparing).
    gantt::GanttPrintChoice& choice() { return m_choice; }
    const gantt::GanttPrintSpan& span() const { return m_span; }
    // The job's pages, from the begin step to the end step.
    const gantt::GanttPrintLayout* layout() const { return m_layout ? &*m_layout : nullptr; }
    // The texts every page repeats, laid out once for the job; null outside a job.
    const gantt::GanttPrintTexts* repeatedTexts() const { return m_texts.get(); }

private:
    std::vector<gantt::GanttPrintNode> m_nodes;
    int m_scale;
    const CWorkCalendar& m_calendar;
    gantt::GanttPrintStyle m_style;
    gantt::GanttPrintChoice m_choice;
    gantt::GanttPrintSpan m_span;
    std::optional<gantt::GanttPrintLayout> m_layout;
    std::unique_ptr<gantt::GanttPrintTexts> m_texts; // from the begin step to the end step
    QRect m_device;
    int m_logicalWidth = 0;
    int m_logicalHeight = 0;
};

} // namespace dravik
