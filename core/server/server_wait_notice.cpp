/*
 * Keeps the installed notice and the wait wording as process-wide state that callers swap and
 * later restore.
 */
#include "core/server/server_wait_notice.h"

#include <utility>

namespace dravik {

namespace {

ServerWaitNotice* g_notice = nullptr;
QString g_waitingFor;

} // namespace

ServerWaitNotice* serverWaitNotice()
{
    return g_notice;
}

ServerWaitNotice* setServerWaitNotice(ServerWaitNotice* notice)
{
    return std::exchange(g_notice, notice);
}

QString serverWaitText()
{
    return QStringLiteral("Waiting for the Quorvex Server...");
}

QString waitingForText()
{
    // An empty text given to a WaitingForScope also falls back to the server wording.
    return g_waitingFor.isEmpty() ? serverWaitText() : g_waitingFor;
}

WaitingForScope::WaitingForScope(QString text)
    : m_previous(std::exchange(g_waitingFor, std::move(text)))
{
}

WaitingForScope::~WaitingForScope()
{
    // Scopes must end in reverse order; otherwise an ended scope's text would come back and stay.
    g_waitingFor = std::move(m_previous);
}

} // namespace dravik
