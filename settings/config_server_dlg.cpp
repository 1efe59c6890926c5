/*
 * Lets the user choose the planning server, its port and the SMTP server. run() prepares the
 * fields and then shows the dialog; in full mode that preparation searches the network on a worker
 * thread and offers what it finds together with the session's host. OK writes the SMTP server into
 * the session, while the server and port stay in the fields for server() and port() to hand out.
 */
#include "settings/config_server_dlg.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <thread>

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "settings/download_server_dlg.h"
#include "settings/server_choice.h"
#include "shell/dialog_buttons.h"
#include "shell/wait_cursor.h"

namespace dravik {

namespace {

// The network search takes seconds: it runs on a thread of its own while the windows go on
// painting and their timers firing. Input waits until the search is over, as under any wait cursor.
void waitWithEventsFlowing(const std::function<void()>& search)
{
    QEventLoop loop;
    // Atomic because the worker sets it while the calling thread reads it.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        search();
        done = true;
        // Queued, so that quit runs in the thread that owns the loop and not in the worker.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The quit may arrive before the loop runs; the flag covers that.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker uses the loop, the flag and the search by reference, so it must have ended before
    // this function returns.
    worker.join();
}

} // namespace

CConfigServerDlg::CConfigServerDlg(Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_cbServer(new QComboBox(this))
    , m_edPort(new QLineEdit(this))
    , m_edSmtp(new QLineEdit(this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Configure Server"));
    m_cbServer->setObjectName(QStringLiteral("1122"));
    m_cbServer->setEditable(true);
    m_cbServer->setInsertPolicy(QComboBox::NoInsert);
    m_cbServer->setMinimumWidth(200);
    m_edPort->setObjectName(QStringLiteral("1017"));
    m_edSmtp->setObjectName(QStringLiteral("1021"));
    const Session& s = m_session;
    m_edPort->setText(QString::number(s.serverPort));
    m_edSmtp->setText(s.smtpServer);
    showDownloadServer = [this] {
        CDownloadServerDlg dlg(this);
        dlg.exec();
    };

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Server :"), m_cbServer);
    form->addRow(QStringLiteral("Port No :"), m_edPort);
    form->addRow(QStringLiteral("SMTP server:"), m_edSmtp);
    form->addRow(new DialogButtons(
        this, { .helpTopic = QStringLiteral("Configure Server"), .helpId = 1003 }, [this] { OnOK(); }));
}

void CConfigServerDlg::OnInitDialog()
{
    Session& s = m_session;
    m_cbServer->clear();
    // SMTP-only mode returns before the network search: the current server is shown for
    // information, and a missing one adds no blank entry.
    if (m_bSmtpOnly) {
        if (!s.serverHost.isEmpty()) {
            m_cbServer->addItem(s.serverHost);
            m_cbServer->setCurrentIndex(0);
        }
        m_cbServer->setEnabled(false);
        m_edPort->setEnabled(false);
        m_edSmtp->setFocus();
        return;
    }
    QStringList names;
    int count = 0;
    CServerCall call;
    call.m_bQuiet = true;
    bool found = false;
    {
        // The inner block takes the wait cursor away before the Download Server dialog can come
        // up.
        WaitCursor wait;
        found = call.DetectServer(names, count, waitWithEventsFlowing) && count > 0;
    }
    if (!found) {
        names.clear();
        if (showDownloadServer)
            showDownloadServer();
    }
    // The lower-case form is written back to the session itself, not just used to build the offer.
    s.serverHost = s.serverHost.toLower();
    const ServerChoice::Offer offer = ServerChoice::offer(names, s.serverHost);
    m_cbServer->addItems(offer.entries);
    // Filling an empty combo box makes its first entry current, so with nothing to select the text
    // has to be cleared, or the first server would look chosen.
    if (!offer.selected.isEmpty())
        m_cbServer->setCurrentIndex(m_cbServer->findText(offer.selected));
    else
        m_cbServer->setEditText(QString());
    m_cbServer->setFocus();
}

int CConfigServerDlg::run()
{
    OnInitDialog();
    return exec();
}

QString CConfigServerDlg::server() const
{
    return m_cbServer->currentText().trimmed();
}

int CConfigServerDlg::port() const
{
    // Text that yields no port gives 0, which is outside the valid range.
    return ServerChoice::port(m_edPort->text()).value_or(0);
}

void CConfigServerDlg::OnOK()
{
    // Stored before the check, so the SMTP server is kept even when the server or port is refused.
    m_session.smtpServer = m_edSmtp->text();
    if (const auto refusal = ServerChoice::refusal(server(), m_edPort->text())) {
        showMessage(*refusal, PromptIcon::Information);
        return;
    }
    accept();
}

} // namespace dravik
