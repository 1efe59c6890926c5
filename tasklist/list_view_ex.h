#pragma once

#include <QColor>
#include <QTreeView>

namespace dravik {

// The text colours of new, open and closed tasks.
struct TaskListColours {
    QColor newTask = QColor(255, 0, 0);
    QColor openTask = QColor(0, 0x66, 0);
    QColor closedTask = QColor(0, 0, 0);
};

// The task list's report list, drawing each row itself: one band across the whole width (highlight
// when selected while the list has the focus, grey for a summary task, light red for a late task),
// the row's picture, every cell in the colour of the task's class and cut with "..." when it does
// not fit. It reads rows of CTaskListModel.
class CListViewEx : public QTreeView {
    Q_OBJECT
public:
    static const QColor kSummaryBackground; // 0xDDDDDD
    static const QColor kLateBackground; // red 255, green and blue 230

    explicit CListViewEx(QWidget* parent = nullptr);

    void setColours(const TaskListColours& colours) { m_colours = colours; }
    const TaskListColours& colours() const { return m_colours; }

    // The band and text colours a row is drawn with.
    QColor rowBackground(const QModelIndex& index) const;
    QColor rowText(const QModelIndex& index) const;
    bool drawnSelected(const QModelIndex& index) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TaskListColours m_colours;
};

} // namespace dravik
