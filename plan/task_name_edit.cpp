/*
 * Lets QLineEdit take the focus first, then clears any selection it made.
 */
#include "plan/task_name_edit.h"

#include <QFocusEvent>

namespace dravik {

void CTaskNameEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    deselect();
    end(false);
}

} // namespace dravik
