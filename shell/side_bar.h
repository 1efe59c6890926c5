#pragma once

#include <QHash>
#include <functional>
#include <QWidget>

class QAbstractButton;
class QAction;
class QLabel;
class QToolButton;

namespace dravik {

// The side bar down the left edge of the main window: one picture button per kind of window, each
// labelled below its picture, on a dark gray ground with white labels. The buttons carry the
// View commands' actions, so they are enabled exactly when the menu items are.
class CMainDialogBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 103;
    static constexpr int kDialogId = 102;
    // The blank push button across the top of the bar.
    static constexpr int kBlankButtonId = 1202;

    // commandAction gives the action of a command id (null leaves that button without one).
    CMainDialogBar(const std::function<QAction*(int)>& commandAction, QWidget* parent = nullptr);

    QAbstractButton* button(int id) const { return m_buttons.value(id); }
    // The label under a picture button.
    QLabel* label(int id) const { return m_labels.value(id); }

private:
    void addButton(
        int id, const QString& label, const QString& pictureName, const std::function<QAction*(int)>& commandAction);

    QHash<int, QAbstractButton*> m_buttons;
    QHash<int, QLabel*> m_labels;
};

} // namespace dravik
