#pragma once

#include <QDialog>
#include <QString>

class QTreeWidget;

namespace dravik::mail {

// "User Addresses": the project's users and their e-mail addresses, several to choose.
class CUserAddressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUserAddressDlg(QWidget* parent = nullptr);

    // Reads the users from the server; false (after telling the user) when the list can't be had.
    bool load();
    QString chosenAddresses() const { return m_chosen; }
    void accept() override;

    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list;
    QString m_chosen;
};

} // namespace dravik::mail
