/*
 * Turns the project's rights into check boxes and back, pairing them through
 * PrivilegeBoxes::kBoxes; edits stay in the boxes until rights() collects them.
 */
#include "settings/pref_privileges_page.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "settings/privilege_boxes.h"

namespace dravik {

CPropPrefsList::CPropPrefsList(const UserRights& rights, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Privileges"));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < PrivilegeBoxes::kBoxes.size(); ++i) {
        const PrivilegeBoxes::Box& b = PrivilegeBoxes::kBoxes[i];
        auto* box = new QCheckBox(QString::fromLatin1(b.text), this);
        box->setObjectName(QString::number(b.id));
        box->setChecked(rights[i]);
        layout->addWidget(box);
        m_boxes.insert(b.id, box);
    }
    layout->addStretch(1);
}

UserRights CPropPrefsList::rights() const
{
    // Built from the boxes alone: withBox() finds each position by id, so a ticked 1217 sets
    // position 3.
    UserRights out{};
    for (const PrivilegeBoxes::Box& b : PrivilegeBoxes::kBoxes)
        out = PrivilegeBoxes::withBox(out, b.id, m_boxes.value(b.id)->isChecked());
    return out;
}

} // namespace dravik
