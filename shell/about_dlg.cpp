/*
 * Builds the about box in its constructor: a banner, then a framed block with the maker's address,
 * phone, fax, mail and web links, then the buttons. The contact details are loaded once per
 * dialog, and the two links are kept in members while the other widgets are left to their Qt
 * parents.
 */
#include "shell/about_dlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_buttons.h"
#include "shell/maker_contact.h"
#include "shell/program_pictures.h"
#include "widgets/link_label.h"

namespace dravik {

namespace {

// A link label: its click opens the target with the desktop.
CLinkLabel* linkLabel(QWidget* parent, const QString& target, const QString& text, bool underline, int id)
{
    auto* label = new CLinkLabel(text, parent);
    label->setObjectName(QString::number(id));
    label->SetURL(target);
    label->SetUnderline(underline);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QString());
    // Takes away the "?" button that Windows can show in a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const MakerContact maker = MakerContact::load();

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("380"));
    banner->setFrameShape(QFrame::Panel);
    banner->setFrameShadow(QFrame::Sunken);
    banner->setPixmap(ProgramPictures::banner(QSize(380, 90)));

    auto* reach = new QLabel(QStringLiteral("You can reach us at the following address"), this);

    auto* block = new QFrame(this);
    block->setFrameShape(QFrame::Box);
    // The address, telephone and fax rows span both columns. Mail and website put their caption in
    // column 0 and the link in column 1, which takes all the spare width so that each link stays
    // next to its caption.
    auto* grid = new QGridLayout(block);
    auto* address = new QLabel(maker.postalAddress, block);
    grid->addWidget(address, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Telephone - ") + maker.telephone, block), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fax - ") + maker.fax, block), 2, 0, 1, 2);
    // The "mailto:" prefix goes only into the target, so that the desktop opens a mail program;
    // the label shows the bare address.
    m_lnkMail = linkLabel(block, QStringLiteral("mailto:") + maker.eMail, maker.eMail, false, 1160);
    m_lnkWeb = linkLabel(block, maker.webSite, maker.webSite, true, 1288);
    grid->addWidget(new QLabel(QStringLiteral("Email - "), block), 3, 0);
    grid->addWidget(m_lnkMail, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Website - "), block), 4, 0);
    grid->addWidget(m_lnkWeb, 4, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new DialogButtons(this, { .cancel = {} });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(reach);
    layout->addWidget(block);
    layout->addWidget(buttons);
}

} // namespace dravik
