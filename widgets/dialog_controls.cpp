/*
 * Builds the small parts that dialogs are put together from, with ids as object names.
 */
#include "widgets/dialog_controls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dravik {

QPushButton* idButton(QWidget* parent, const QString& text, int id)
{
    auto* button = withId(new QPushButton(text, parent), id);
    // Inside a dialog Qt makes push buttons auto-default, and Enter would then press the focused
    // one.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* readOnlyEdit(QWidget* parent, int id)
{
    auto* edit = withId(new QLineEdit(parent), id);
    edit->setReadOnly(true);
    return edit;
}

QHBoxLayout* widgetRow(std::initializer_list<QWidget*> widgets)
{
    // The row has no parent yet; the caller must add it to a layout or widget, which then owns it.
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) {
        if (w)
            row->addWidget(w);
        else
            row->addStretch(1);
    }
    return row;
}

} // namespace dravik
