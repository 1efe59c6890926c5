#pragma once

#include "graphs/graph_tool_buttons.h"
#include "shell/document_template.h"

namespace dravik {

// The cost graph window's frame: always maximised, it puts Refresh, Scale and Type on the cost graph
// toolbar and carries the document's commands.
class CCostGraphFrame : public CChildFrame, public graphs::GraphMenuState {
    Q_OBJECT
public:
    explicit CCostGraphFrame(QWidget* parent = nullptr);

    void onActivate(bool active) override;
    WindowCommands windowCommands() override;

    graphs::Scale menuScale() const override;
    graphs::GraphType menuType() const override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dravik
