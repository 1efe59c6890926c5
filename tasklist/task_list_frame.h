#pragma once

#include "shell/document_template.h"

namespace dravik {

class CTaskListView;

// The task list window's frame: always maximised, its caption the view's own. While it is active it
// shows the task list's toolbar and "Task List" menu and offers the list's commands; printing stays
// disabled.
class CTaskListFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CTaskListFrame(QWidget* parent = nullptr);

    void onActivate(bool active) override;
    WindowCommands windowCommands() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CTaskListView* taskListView() const;
};

} // namespace dravik
