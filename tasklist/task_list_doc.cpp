#include "tasklist/task_list_doc.h"

#include "shell/main_frame.h"

namespace dravik {

CTaskListDoc::CTaskListDoc() = default;

CTaskListDoc::~CTaskListDoc()
{
    if (CMainFrame* frame = mainFrame()) {
        frame->CloseTaskReportDoc();
        frame->CloseStatusChangeDoc();
    }
}

} // namespace dravik
