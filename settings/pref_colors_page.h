#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>

namespace dravik {

class CColorButton;

// Preferences page "Colors": the task-list colours of the main frame and the chart colours of the
// profile, one colour button each.
class CPropPrefcList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 430;
    static constexpr int kNewTask = 1281;
    static constexpr int kOpenTask = 1282;
    static constexpr int kClosedTask = 1005;

    CPropPrefcList(const QColor& newTask, const QColor& openTask, const QColor& closedTask, QWidget* parent = nullptr);

    QColor colour(int buttonId) const;
    void setColour(int buttonId, const QColor& colour);
    CColorButton* button(int buttonId) const { return m_buttons.value(buttonId); }

    // Writes the chart colours to the profile; the caller takes the three task-list colours.
    void storeChartColours() const;

private:
    void addButton(int id, const QString& label, const QColor& colour);

    QHash<int, CColorButton*> m_buttons;
};

} // namespace dravik
