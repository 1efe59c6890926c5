/*
 * Builds a small dialog that says no server was found and links to the download page. All its work
 * is in the constructor, which loads the address once and uses it for both the visible text and
 * the link target, so the two can't differ.
 */
#include "settings/download_server_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_buttons.h"
#include "shell/maker_contact.h"
#include "widgets/link_label.h"

namespace dravik {

CDownloadServerDlg::CDownloadServerDlg(QWidget* parent)
    : QDialog(parent)
    , m_link(new CLinkLabel(QString(), this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Download Server"));
    auto* message = new QLabel(QStringLiteral("No Quorvex/Pallido server was found on your network, you can download "
                                              "the server by clicking on the link below."),
        this);
    message->setObjectName(QStringLiteral("1061"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    const QString address = MakerContact::load().downloadPage;
    m_link->setObjectName(QStringLiteral("1169"));
    m_link->setText(QStringLiteral("Download Server (%1)").arg(address));
    m_link->SetURL(address);
    m_link->SetUnderline(false);
    auto* buttons = new DialogButtons(this, { .cancel = {} });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(m_link, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
    // A wrapping label can be squeezed narrow; the minimum width keeps the message to a few lines.
    setMinimumWidth(380);
}

} // namespace dravik
