#pragma once

#include "shell/document_template.h"

namespace dravik {

class CTaskReportView;

// The window of a task report or a status change. Its caption is always set by its content, never
// taken from the document; its commands are its view's.
class CReadSupportFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CReadSupportFrame(QWidget* parent = nullptr);

    CTaskReportView* reportView() const;
    WindowCommands windowCommands() override;
};

// A task report window's document holds nothing: the window stores nothing anywhere.
class CReadSupportDoc : public CDocument {
    Q_OBJECT
public:
    using CDocument::CDocument;
};

} // namespace dravik
