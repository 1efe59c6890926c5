/*
 * Stands in as the prompt while installed and holds back plain OK messages instead of showing
 * them. note() joins the held messages into the reason of one failure, forget() drops them, and
 * summary() lists the failures noted so far.
 */
#include "planstore/save_failure_log.h"

#include "core/server/server_error.h"

namespace dravik {

namespace {

// A long list of failures is cut here; the count of the rest follows.
constexpr int kMaxListedFailures = 10;

} // namespace

SaveFailureLog::SaveFailureLog()
    : m_previous(setPrompt(this))
    , m_installed(true)
{
}

SaveFailureLog::~SaveFailureLog()
{
    uninstall();
}

void SaveFailureLog::uninstall()
{
    // Restoring twice could overwrite a prompt set in between, so the destructor does nothing
    // after an earlier call.
    if (!m_installed)
        return;
    setPrompt(m_previous);
    m_installed = false;
}

PromptAnswer SaveFailureLog::message(
    const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon, PromptAnswer defaultAnswer)
{
    // A question needs a real answer, so it goes on to the previous prompt.
    if (buttons != PromptButtons::Ok)
        return m_previous ? m_previous->message(caption, text, buttons, icon, defaultAnswer) : safeAnswer(buttons);
    const QString reason = QString(text).replace(QLatin1String("\r"), QString()).simplified();
    if (!reason.isEmpty() && !m_pending.contains(reason))
        m_pending.append(reason);
    return PromptAnswer::Ok;
}

std::optional<QString> SaveFailureLog::askText(const QString& caption, const QString& label, const QString& initial)
{
    return m_previous ? m_previous->askText(caption, label, initial) : std::nullopt;
}

void SaveFailureLog::note(const QString& what, int code)
{
    QString reason = m_pending.join(QLatin1Char(' '));
    // The code's own text is used when no message was held back; held messages take precedence.
    if (reason.isEmpty() && code != 0)
        reason = CServerError::message(code).replace(QLatin1String("\r"), QString()).simplified();
    // Cleared so that the next failure does not inherit these reasons.
    m_pending.clear();
    m_failures.append(reason.isEmpty() ? what : what + QStringLiteral(": ") + reason);
}

void SaveFailureLog::forget()
{
    m_pending.clear();
}

QString SaveFailureLog::summary() const
{
    QString text = QStringLiteral("The plan could not be saved completely. It stays modified, so that the next save "
                                  "tries again.\n");
    // With 12 failures, 10 are listed and the last line says "... and 2 more".
    const int listed = static_cast<int>(qMin<qsizetype>(m_failures.size(), kMaxListedFailures));
    for (int i = 0; i < listed; ++i)
        text += QLatin1Char('\n') + m_failures.at(i);
    if (m_failures.size() > listed)
        text += QStringLiteral("\n... and %1 more").arg(m_failures.size() - listed);
    return text;
}

} // namespace dravik
