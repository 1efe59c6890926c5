#pragma once

#include "widgets/color_table.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;

namespace dravik {

// The little window of twenty colour cells under a colour button, and "Other..." for the system's
// colour dialog. A choice updates the shared table's ages; a click outside closes it unchanged.
class CColorPopup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 5100;
    static constexpr int kFirstCellId = 5101;
    static constexpr int kOtherId = 5121;

    explicit CColorPopup(QWidget* owner);

    // The chosen cell (0..19) after OK.
    int selected() const { return m_nSelected; }
    QPushButton* cellButton(int index) const;
    QPushButton* otherButton() const { return m_other; }

    // Opens under the owner (above it when there is no room below) and runs modally.
    int runUnder(const QWidget& owner);

    // What asks the user for a colour of their own; the system's colour dialog unless a test sets it.
    using AskColor = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
    static void setAskColor(AskColor ask);

private:
    void onCell(int index);
    void onOther();

    int m_nSelected = 0;
    bool m_bReopen = false; // "Other..." was cancelled in the system's dialog
    QPushButton* m_other;
};

} // namespace dravik
