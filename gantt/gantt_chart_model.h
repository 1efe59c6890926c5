#pragma once

#include "gantt/gantt_node.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace dravik {
class CTaskList;
class PlannedSpan;
} // namespace dravik

namespace dravik::gantt {

enum Scale : int {
    kScaleDays = 1,
    kScaleWeeks = 2,
    kScaleMonths = 3,
};

// Task categories of the chart's filter; a status index i is category kFirstStatusCategory + i.
enum Category : int {
    kAllTasks = 0,
    kCompleteTasks = 1,
    kIncompleteTasks = 2,
    kLaggingTasks = 3,
    kSummaryTasks = 4,
    kCriticalTasks = 5,
    kFirstStatusCategory = 6,
};

// 20, 10 or 5 pixels per day for Days, Weeks or Months; 5 for anything else.
int pixelsPerDay(int scale);
// 1, 2 or 3 for "Days", "Weeks" or "Months" without regard to case; 0 for any other text.
int scaleFromText(const QString& text);
// The texts of the category box, in order: the six fixed categories, then the status names.
QStringList categoryTexts();
// The category of a text of the category box (exact comparison); 0 for an unknown text.
int categoryFromText(const QString& text);

// What the chart shows: its scale, one team member (empty for all) and one category.
struct GanttFilter {
    int scale = kScaleDays;
    QString member;
    int category = kAllTasks;

    bool memberOn() const { return !member.isEmpty(); }
    // Slack and critical flags exist only for the unfiltered chart and the critical category.
    bool computesCriticalPath() const { return category == kCriticalTasks || (!memberOn() && category == kAllTasks); }
};

// The chart of a task list: its time span and pixel extent, and one node per task shown, in the order
// of the list. Days are whole calendar days counted on QDate, so a daylight-saving change moves no bar.
class GanttChartModel {
public:
    GanttChartModel();
    ~GanttChartModel();
    GanttChartModel(const GanttChartModel&) = delete;
    GanttChartModel& operator=(const GanttChartModel&) = delete;

    // Span of the list, widened by five days on each side and rounded out to whole weeks from Sunday
    // to Saturday; width and height for the scale. The same walk over the list gathers what the
    // nodes need of each task, so that the next buildNodes of an unchanged list does not read it again.
    void computeExtent(const CTaskList& list, int scale, const QDate& today);
    // Rebuilds the nodes from the list for the filter; today decides which tasks are lagging.
    void buildNodes(const CTaskList& list, const GanttFilter& filter, const QDate& today);

    int scale() const { return m_scale; }
    QDate chartStart() const { return m_start; }
    QDate chartEnd() const { return m_end; }
    int spanDays() const { return m_spanDays; }
    int taskCount() const { return m_taskCount; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<GanttNode>& nodes() const { return m_nodes; }
    int projectFinish() const { return m_projectFinish; }
    // The nodes the last critical path settled plus the links it looked at, over both passes: twice
    // nodes plus links when every node settles, whatever the order of the list.
    qsizetype criticalPathSteps() const { return m_criticalPathSteps; }

    // Index of the first node whose bar holds the point (left and top inclusive); -1 when none.
    int nodeAt(const QPoint& point) const;

private:
    // What the nodes take from a task, gathered in one walk over the list: a large plan's task
    // records are far larger than this and would be read from memory a second time otherwise.
    struct Row {
        int taskNo = 0;
        int status = 0;
        int level = 0;
        bool milestone = false;
        bool summary = false;
        bool endValid = false;
        QDate start;
        QDate end;
        std::array<int, kPredecessorSlots> predNo{};
    };
    // Gathers the rows of the list, and its span when asked.
    void gatherRows(const CTaskList& list, PlannedSpan* span);
    bool rowsCurrent(const CTaskList& list) const;
    // Whether the filter shows the task at pos, whose row is gathered.
    bool shown(const CTaskList& list, qsizetype pos, const GanttFilter& filter, const QDate& today) const;

    // Slack and critical flags, in days from the start of the network: a forward pass for the
    // early dates and a backward pass for the late ones, each linear in nodes plus links.
    struct Network;
    void computeCriticalPath(Network& network);
    void keepCriticalNodes(const GanttFilter& filter, const CTaskList& list);

    int m_scale = kScaleDays;
    QDate m_start;
    QDate m_end;
    int m_spanDays = 0;
    int m_taskCount = 0;
    int m_width = 0;
    int m_height = 0;
    int m_projectFinish = 0;
    qsizetype m_criticalPathSteps = 0;
    std::vector<GanttNode> m_nodes;
    std::vector<Row> m_rows;
    std::unique_ptr<Network> m_network; // the critical path's tables, reused
    const CTaskList* m_rowsList = nullptr;
    quint64 m_rowsRevision = 0;
};

// How far a task of that status index has come (0.0 to 1.0).
float progressOfStatus(int status);

} // namespace dravik::gantt
