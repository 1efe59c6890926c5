#include "shell/dialog_buttons.h"

#include <QDialog>
#include <QIcon>
#include <QPushButton>

#include "shell/help_topic.h"

namespace dravik {

namespace {

// A standard button under the dialog's own text. Some platforms give standard buttons pictures;
// the dialogs' buttons are text alone, as their own buttons are.
QPushButton* named(QPushButton* button, const QString& text, int id)
{
    button->setText(text);
    button->setIcon(QIcon());
    button->setObjectName(QString::number(id));
    return button;
}

} // namespace

DialogButtons::DialogButtons(
    QDialog* dialog, const ButtonRow& row, std::function<void()> onAccept, Qt::Orientation orientation)
    : QDialogButtonBox(orientation, dialog)
{
    // Buttons are made in the row's order, which is the order the focus passes them in.
    if (!row.accept.isEmpty())
        named(addButton(Ok), row.accept, button_id::kOk)->setDefault(true);
    for (const ButtonRow::Action& a : row.actions)
        addButton(a.text, ActionRole)->setObjectName(QString::number(a.id));
    if (!row.cancel.isEmpty())
        named(addButton(Cancel), row.cancel, button_id::kCancel);
    if (!row.helpTopic.isEmpty())
        HelpTopic::bind(named(addButton(Help), QStringLiteral("Help"), row.helpId), row.helpTopic);
    if (!onAccept)
        onAccept = [dialog] { dialog->accept(); };
    connect(this, &QDialogButtonBox::accepted, dialog, std::move(onAccept));
    connect(this, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

QPushButton* DialogButtons::action(int id) const
{
    for (QAbstractButton* b : buttons()) {
        if (buttonRole(b) == ActionRole && b->objectName() == QString::number(id))
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

QPushButton* helpButton(QWidget* parent, const QString& topic, int id)
{
    auto* button = new QPushButton(QStringLiteral("Help"), parent);
    if (id != 0)
        button->setObjectName(QString::number(id));
    HelpTopic::bind(button, topic);
    return button;
}

} // namespace dravik
