/*
 * Ties two dependent windows to the document's life: its destructor closes both while frame
 * services exist.
 */
#include "tasklist/task_list_doc.h"

#include "shell/window_services.h"

namespace dravik {

CTaskListDoc::CTaskListDoc() = default;

CTaskListDoc::~CTaskListDoc()
{
    if (WindowServices* frame = frameServices()) {
        frame->CloseTaskReportDoc();
        frame->CloseStatusChangeDoc();
    }
}

} // namespace dravik
