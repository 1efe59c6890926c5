#pragma once

#include <QObject>
#include <QPointer>

#include <array>

class QComboBox;

namespace dravik {

// The drop-down lists of the chart toolbars as the windows see them. The main frame makes the boxes
// and hands them over; the windows fill and read them, and hear of a new choice from here, so a
// window never holds the frame to reach them.
class CToolBarChoices : public QObject {
    Q_OBJECT
public:
    enum class Box {
        GanttScale,
        GanttResource,
        TaskFilter,
        UsageChoice,
        GraphKind
    };

    // A box the frame made; null forgets it.
    void attach(Box which, QComboBox* box);
    // Null until the frame handed it over (and after the frame has gone).
    QComboBox* box(Box which) const;

    QComboBox* ganttScaleBox() const { return box(Box::GanttScale); }
    QComboBox* ganttResourceBox() const { return box(Box::GanttResource); }
    QComboBox* taskFilterBox() const { return box(Box::TaskFilter); }
    QComboBox* usageChoiceBox() const { return box(Box::UsageChoice); }
    QComboBox* graphKindBox() const { return box(Box::GraphKind); }

signals:
    // The chosen item of a box changed, by the user or by a window that fills it.
    void changed(dravik::CToolBarChoices::Box which);

private:
    std::array<QPointer<QComboBox>, 5> m_boxes;
};

} // namespace dravik
