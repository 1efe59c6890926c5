#pragma once

#include "core/model/task_model.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

namespace dravik {

// The text colours of tasks by their status (the main frame's colour list).
struct TaskColours {
    QColor newTask{ 255, 0, 0 };
    QColor openTask{ 0, 0x66, 0 };
    QColor closedTask{ 0, 0, 0 };
};

// The outline grid of the plan over the task model: one numbered row per grid row, the task whose
// number is n in row n (model row n - 1; the title row is the header), empty rows between and below the
// tasks for new ones. Texts, colours, bold summaries and pictures come from the task model when they are
// asked for, so only fill() walks the whole plan. It follows the task model by itself: a task changed
// anywhere repaints its row, and a plan reloaded or tasks inserted or removed refill the grid.
class CPlanGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        kNumber,
        kPicture,
        kName,
        kStatus,
        kDuration,
        kStart,
        kEnd,
        kPredecessors,
        kOwner,
        kResources,
        kCost,
        kColumnCount
    };

    // Rows of a plan without tasks; of a plan whose last task is numbered below 40; and the empty
    // rows below the last task of a longer plan.
    static constexpr int kEmptyPlanRows = 40;
    static constexpr int kShortPlanRows = 65;
    static constexpr int kRowsBelowLongPlan = 25;

    // The grid's column titles, blanks and all (the blanks give the columns without a width of their
    // own their width).
    static const QString kFormatString;
    // Column widths in twips; 0 where the title gives the width.
    static const int kColumnTwips[kColumnCount];
    static const QColor kSummaryBackground;
    static const QColor kLateBackground;

    explicit CPlanGridModel(CTaskModel& tasks, QObject* parent = nullptr);

    void SetColours(const TaskColours& colours);
    // The grid's font; summaries are shown in its bold form.
    void setFont(const QFont& font);
    // The clock of the late test.
    void setClock(std::function<QDateTime()> now);

    // Rewrites the grid from the task model: leading blanks leave the task names (in the plan too), a
    // task whose name is then empty gets no row, and the number of rows follows the last task.
    void fill();

    // The number of grid rows for a plan whose last task has that number (0: no task).
    static int rowCountFor(int lastTaskNo);
    // The task shown in a grid row (1 is the first row under the titles); null for an empty row.
    const CTaskRecord* taskAtRow(int gridRow) const;
    // A task's predecessors as column 7 shows them: " 3, 7"; empty without any.
    static QString predecessorText(const TaskPredecessors& preds) { return CTaskModel::predecessorText(preds); }
    // The task's assigned resources other than its owner, joined by ", ".
    static QString resourcesText(const CTaskRecord& task) { return CTaskModel::resourcesText(task); }
    // Open (not closed) and its planned end more than a day ago.
    bool isLate(const CTaskRecord& task) const { return CTaskModel::isLateAt(task, m_now()); }

    // Summary rows whose sub-tasks are hidden show the collapsed picture. The state belongs to the
    // task, so it moves with it when rows are inserted, removed or pasted, and a task the server
    // stores keeps it when the plan is loaded again.
    void setCollapsed(int gridRow, bool collapsed);
    bool isCollapsed(int gridRow) const;
    bool isCollapsed(const CTaskRecord& task) const;

    // Carries a date the user changed in column 5 or 6 of a grid row into the plan; true when a task
    // took it. Without one set, the date columns can't be edited.
    using DateCommitter = std::function<bool(int gridRow, int column, const QDate& date)>;
    void setDateCommitter(DateCommitter committer) { m_dateCommitter = std::move(committer); }
    // Whether the date columns may be edited at all (who may change the plan).
    void setEditable(std::function<bool()> editable) { m_editable = std::move(editable); }
    // One more empty row below the last, as scrolling past the end gives.
    void appendRow();

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void tasksChanged(const QModelIndex& first, const QModelIndex& last);
    QVariant text(const CTaskRecord& task, int column) const;
    QVariant foreground(const CTaskRecord& task, int column) const;
    QVariant background(const CTaskRecord& task, int column) const;

    CTaskModel& m_tasks;
    bool m_filling = false;
    int m_extraRows = 0; // rows the user added by scrolling past the end
    DateCommitter m_dateCommitter;
    std::function<bool()> m_editable;
    std::function<QDateTime()> m_now;
    TaskColours m_colours;
    QFont m_font;
    QFont m_boldFont;
    QStringList m_titles;
    int m_rows = kEmptyPlanRows;
    std::vector<qsizetype> m_rowToPos; // per model row: the task's position, -1 for an empty row
    // Report numbers of the stored tasks that were collapsed when the plan was last loaded again.
    QSet<int> m_collapsedReports;
};

} // namespace dravik
