#include "graphs/graph_frame.h"

#include "shell/main_frame.h"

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

void CGraphFrame::updateCommandUI(CMainFrame& frame)
{
    if (frame.graphKindBox())
        frame.graphKindBox()->setEnabled(true);
    for (QComboBox* box : { frame.ganttScaleBox(), frame.ganttResourceBox(), frame.taskFilterBox() })
        if (box)
            box->setEnabled(false);
}

} // namespace dravik
