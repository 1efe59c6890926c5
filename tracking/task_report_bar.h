#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace dravik {

// The bar of task commands above a task report: Read Attachments, Owner's Response, Modify Status
// and Task Details, and the task's name. Reviewer's Response and Review Status exist but never show.
class CReadTaskDetailsBar : public QWidget {
    Q_OBJECT
public:
    explicit CReadTaskDetailsBar(QWidget* parent = nullptr);

    // The button of a command id; null for another id.
    QAbstractButton* button(int id) const { return m_buttons.value(id); }
    QLabel* nameLabel() const { return m_pName; }

    // A button press runs the command of its id.
    std::function<void(int id)> m_runCommand;

private:
    QHash<int, QAbstractButton*> m_buttons;
    QLabel* m_pName;
};

} // namespace dravik
