#pragma once

#include <QHash>
#include <QWidget>

#include "core/text/user_rights_text.h"

class QCheckBox;

namespace dravik {

// Preferences page "Privileges": what the project lets project leaders and team members do.
class CPropPrefsList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 431;

    explicit CPropPrefsList(const UserRights& rights, QWidget* parent = nullptr);

    UserRights rights() const;
    QCheckBox* box(int id) const { return m_boxes.value(id); }

private:
    QHash<int, QCheckBox*> m_boxes;
};

} // namespace dravik
