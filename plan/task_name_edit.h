#pragma once

#include <QLineEdit>

class QFocusEvent;

namespace dravik {

// The task sheet's name. Whatever gives it the focus (the sheet opening, the window system handing the
// sheet the keyboard, Tab), the caret goes after the name with nothing selected, so that a key typed
// next adds to the name instead of replacing it.
class CTaskNameEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace dravik
