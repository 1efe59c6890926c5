/*
 * Turns a click into a request to the desktop to open the label's address, and shows the outcome
 * when the answer arrives.
 */
#include "widgets/link_label.h"

#include "core/files/desktop_actions.h"
#include "core/prompt.h"

#include <QApplication>
#include <QUrl>

namespace dravik {

// The desktop gives no reason, so the message names the likeliest one.
const QString CLinkLabel::kCouldNotOpen = QStringLiteral(
    "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent)
    : CLinkLabelStatic(text, parent)
{
    connect(this, &CLinkLabelStatic::clicked, this, &CLinkLabel::open);
}

void CLinkLabel::open()
{
    // The text stands in until an address is set or the label is first shown; fromUserInput() then
    // completes an address typed without a scheme.
    const QString address = GetURL().isEmpty() ? text() : GetURL();
    desktopActions().openUrl(QUrl::fromUserInput(address), this, [this](bool opened) {
        if (opened) {
            SetVisited(true);
            return;
        }
        QApplication::beep();
        showMessage(kCouldNotOpen, PromptIcon::Warning);
    });
}

} // namespace dravik
