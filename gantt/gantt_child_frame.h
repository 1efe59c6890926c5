#pragma once

#include "shell/document_template.h"

namespace dravik {

// The Gantt window's frame: always shown maximised, it puts Refresh on the Gantt toolbar, keeps the
// toolbar's boxes enabled while it is active, and records itself as the last window kind when it goes.
class CGanttChildFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CGanttChildFrame(QWidget* parent = nullptr);
    ~CGanttChildFrame() override;

    void onActivate(bool active) override;
    void updateCommandUI(CToolBarChoices& choices) override;
    WindowCommands windowCommands() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dravik
