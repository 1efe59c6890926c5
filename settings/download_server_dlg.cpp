#include "settings/download_server_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/files/desktop_actions.h"
#include "shell/dialog_buttons.h"
#include "shell/maker_contact.h"

namespace dravik {

CDownloadServerDlg::CDownloadServerDlg(QWidget* parent)
    : QDialog(parent)
    , m_link(new QLabel(this))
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
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setText(QStringLiteral("<a href=\"#\" style=\"text-decoration:none\">Download Server (%1)</a>")
                        .arg(address.toHtmlEscaped()));
    m_link->setCursor(Qt::PointingHandCursor);
    connect(m_link, &QLabel::linkActivated, this, [address] { desktopActions().openUrl(QUrl(address)); });
    auto* buttons = new DialogButtons(this, { .cancel = {} });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(m_link);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

} // namespace dravik
