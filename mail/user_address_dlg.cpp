/*
 * Fills a two-column list with users and addresses from the server in load(), and in accept()
 * joins the addresses of the selected rows into the string the caller reads afterwards.
 */
#include "mail/user_address_dlg.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "mail/mail_request.h"
#include "shell/dialog_buttons.h"

namespace dravik::mail {

CUserAddressDlg::CUserAddressDlg(QWidget* parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("User Addresses"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Address") });
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 150);
    auto* buttons = new DialogButtons(this, {});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(320, 300);
}

bool CUserAddressDlg::load()
{
    QList<UserRecord> users;
    int count = 0;
    CServerCall call;
    // Asked before the list is touched, so a failed call leaves the rows as they were.
    if (!call.ListUsers(users, count)) {
        showMessage(QStringLiteral("Could not get address list from server"), PromptIcon::Information,
            QStringLiteral("Tembrel"));
        return false;
    }
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const AddressRow& row : addressRows(users))
        new QTreeWidgetItem(m_list, { row.name, row.address });
    m_list->setUpdatesEnabled(true);
    return true;
}

void CUserAddressDlg::accept()
{
    QStringList selected;
    // Walking the rows keeps the addresses in list order, whatever order they were selected in;
    // column 1 is the address.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = m_list->topLevelItem(i); item->isSelected())
            selected << item->text(1);
    // Set before QDialog::accept() so that it is there once the dialog reports itself accepted; a
    // cancelled dialog leaves it unchanged.
    m_chosen = joinChosenAddresses(selected);
    QDialog::accept();
}

} // namespace dravik::mail
