/*
 * Holds a guarded pointer for each toolbar list and merges their index changes into one signal
 * that names the list. Replacing a list first cuts the old one's connection.
 */
#include "shell/toolbar_choices.h"

#include <QComboBox>

namespace dravik {

void CToolBarChoices::attach(Box which, QComboBox* box)
{
    QPointer<QComboBox>& slot = m_boxes[static_cast<size_t>(which)];
    if (slot)
        disconnect(slot, nullptr, this, nullptr);
    slot = box;
    if (box)
        connect(box, &QComboBox::currentIndexChanged, this, [this, which] { emit changed(which); });
}

QComboBox* CToolBarChoices::box(Box which) const
{
    // The pointer turns null when the list is deleted, so callers must check it.
    return m_boxes[static_cast<size_t>(which)];
}

} // namespace dravik
