#pragma once

#include "graphs/graph_tool_buttons.h"
#include "shell/document_template.h"

namespace dravik {

// The resource usage window's frame: always maximised; while active it puts Refresh, Scale and Type
// on the usage toolbar, refills the toolbar's resource combo and carries the document's commands.
class CResusgFrame : public CChildFrame, public graphs::GraphMenuState {
    Q_OBJECT
public:
    explicit CResusgFrame(QWidget* parent = nullptr);

    void onActivate(bool active) override;
    void updateCommandUI(CToolBarChoices& choices) override;
    WindowCommands windowCommands() override;

    graphs::Scale menuScale() const override;
    graphs::GraphType menuType() const override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dravik
