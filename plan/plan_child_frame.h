#pragma once

#include "plan/plan_links.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"

#include <span>

namespace dravik {

class CToolBarChoices;

// The plan window's frame: always shown maximised, it fills the plan toolbar the first time it is
// needed, and while it is active it offers the plan's commands (File > Save and Commit for those who
// may change the plan) and keeps the Gantt window's scale box disabled.
class CPlanChildFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CPlanChildFrame(PlanLinks links = {}, QWidget* parent = nullptr);

    void onActivate(bool active) override;
    void updateCommandUI(CToolBarChoices& choices) override;
    WindowCommands windowCommands() override;
    // The plan window's items in the frame's menus, carried out by windowCommands(); the program
    // registers them with the plan's template.
    static std::span<const FrameCommandEntry> menuItems();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PlanLinks m_links;
};

} // namespace dravik
