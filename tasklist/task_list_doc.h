#pragma once

#include "shell/document_template.h"

namespace dravik {

// The task list's document: it holds nothing of its own (the rows come from the open project);
// when it goes, the task report and status change windows opened from the list go with it.
class CTaskListDoc : public CDocument {
    Q_OBJECT
public:
    CTaskListDoc();
    ~CTaskListDoc() override;
};

} // namespace dravik
