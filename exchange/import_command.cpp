#include "exchange/import_command.h"

#include "shell/document_template.h"

#include <QPointer>

namespace dravik {

bool CImportCommand::closeFirstWindow(CDocTemplate* docTemplate)
{
    CView* view = docTemplate ? docTemplate->findView() : nullptr;
    QPointer<CChildFrame> frame = view ? view->parentFrame() : nullptr;
    if (!frame)
        return true;
    if (!frame->close())
        return false;
    // Gone at once rather than later, so that opening the plan afterwards makes a new window.
    if (frame) {
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        delete frame.data();
    }
    return true;
}

void CImportCommand::run(const Hooks& hooks)
{
    if (hooks.closePlanWindow && !hooks.closePlanWindow())
        return;
    const QString path = hooks.chooseWorkbook();
    if (path.isEmpty())
        return;
    hooks.runDialog(path);
    hooks.openPlan();
}

} // namespace dravik
