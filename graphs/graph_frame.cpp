/*
 * Keeps the project graphs window maximised when shown and switches the shared toolbar boxes to
 * suit it.
 */
#include "graphs/graph_frame.h"

#include "shell/toolbar_choices.h"

#include <QComboBox>
#include <QShowEvent>

namespace dravik {

CGraphFrame::CGraphFrame(QWidget* parent)
    : CChildFrame(parent)
{
}

void CGraphFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    if (!isMaximized())
        showMaximized();
}

void CGraphFrame::updateCommandUI(CToolBarChoices& choices)
{
    if (choices.graphKindBox())
        choices.graphKindBox()->setEnabled(true);
    // These boxes belong to other windows' views; each is checked, as a toolbar may lack it.
    for (QComboBox* box : { choices.ganttScaleBox(), choices.ganttResourceBox(), choices.taskFilterBox() })
        if (box)
            box->setEnabled(false);
}

} // namespace dravik
