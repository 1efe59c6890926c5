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

} // namespace apptest
