#pragma once

#include "shell/document_template.h"

namespace dravik {

// The project graphs window's frame: always maximised; while it is active the graphs toolbar's combo
// is enabled and the Gantt chart's boxes are not.
class CGraphFrame : public CChildFrame {
    Q_OBJECT
public:
    explicit CGraphFrame(QWidget* parent = nullptr);

    void updateCommandUI(CToolBarChoices& choices) override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dravik
