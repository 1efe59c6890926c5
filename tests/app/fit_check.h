#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace apptest {

// The screen every window and dialog must fit.
inline constexpr QSize kSmallScreen{ 1024, 768 };

// The texts under root (labels, buttons, check boxes, group titles, column titles) that its control
// cuts, each as "what: text (needs n, has m)". Hidden controls are left out.
QStringList cutTexts(const QWidget& root);

// The cells of the item views under root that show in their viewport and whose text, with the
// margins and picture its delegate draws around it, is wider than the cell, as "view (row, column):
// text (needs n, has m)".
QStringList cutCells(const QWidget& root);

// Why a dialog that has just opened does not have the focus on a field the user fills: empty when it
// has. A dialog without any field may leave it on a button.
QString misplacedFocus(const QWidget& dialog);

// The text boxes of several lines under root that cannot scroll to what outgrows them.
QStringList unscrollableTexts(const QWidget& root);

} // namespace apptest
