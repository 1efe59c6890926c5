#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace dravik {

// Dialog controls keep their documented numeric ids as object names: code and tests find them by these.
template <class W> W* withId(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// A button a dialog places itself. It leaves the Enter key to the dialog's default button.
QPushButton* idButton(QWidget* parent, const QString& text, int id);

// A field that shows a value the user cannot change.
QLineEdit* readOnlyEdit(QWidget* parent, int id);

// The widgets side by side in the given order; a null entry is where the row stretches.
QHBoxLayout* widgetRow(std::initializer_list<QWidget*> widgets);

} // namespace dravik
