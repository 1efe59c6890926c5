#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QPushButton;
class QWidget;

namespace dravik {

// The control ids the standard buttons carry as object names; code and tests find the buttons by them.
namespace button_id {
// The accept button, whatever its text.
inline constexpr int kOk = 1;
// The reject button, "Cancel" or "Close".
inline constexpr int kCancel = 2;
// Help, where the dialog documents no id of its own.
inline constexpr int kHelp = 9;
} // namespace button_id

// What a dialog's row of standard buttons holds, in the dialog's own words.
struct ButtonRow {
    struct Action {
        QString text;
        int id = 0;
    };
    // Empty where the row has no accept button.
    QString accept = QStringLiteral("OK");
    // The dialog's own buttons, after the accept button.
    QList<Action> actions = {};
    // Empty where the row has no reject button.
    QString cancel = QStringLiteral("Cancel");
    // Empty where the row has no Help.
    QString helpTopic = {};
    int helpId = button_id::kHelp;
};

// The row of standard buttons at the foot (or side) of a dialog: the accept button is the default
// and runs onAccept (the dialog's accept where none is given), the reject button rejects, and Help
// follows the program's help rule. The buttons are the box's standard Ok, Cancel and Help buttons
// with the dialog's texts, so they keep their roles wherever the platform places them.
class DialogButtons : public QDialogButtonBox {
public:
    DialogButtons(QDialog* dialog, const ButtonRow& row, std::function<void()> onAccept = {},
        Qt::Orientation orientation = Qt::Horizontal);

    QPushButton* acceptButton() const { return button(Ok); }
    QPushButton* cancelButton() const { return button(Cancel); }
    QPushButton* helpButton() const { return button(Help); }
    // The action button with the given control id.
    QPushButton* action(int id) const;
};

// A Help button a dialog places itself, under the same help rule. An id of 0 leaves it unnamed.
QPushButton* helpButton(QWidget* parent, const QString& topic, int id = button_id::kHelp);

} // namespace dravik
