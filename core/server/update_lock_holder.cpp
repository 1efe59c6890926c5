/*
 * Turns the server's answer about a project's update lock into a holder record and settles whether
 * that holder is this user on this machine. Both ways of asking, over a caller's connection or the
 * session's own call, pass their raw results through fromStatus. Machines are compared by adapter
 * address, which adapterAddressIn cuts from the PC's name and thisAdapterAddress builds from the
 * local hardware in the same form.
 */
#include "core/server/update_lock_holder.h"

#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "serverapi/wire/unreadable_answer.h"
#include "platform/net/adapter_address.h"
#include "serverapi/wire/result_codes.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace dravik {

UpdateLockHolder UpdateLockHolder::fromStatus(int result, const QString& user, const QString& machine, int since)
{
    // Kind starts as Unknown and stays so unless a branch below proves otherwise; the code is kept
    // in every case, so answerSentence can explain it.
    UpdateLockHolder holder;
    holder.code = result;
    if (result == ombrix::kProjectNotLocked) {
        holder.kind = Kind::Free;
    } else if (result == ombrix::kServerOk && !user.trimmed().isEmpty()) {
        // A lock with no holder named tells nothing about whose it is.
        holder.kind = Kind::Held;
        holder.user = user.trimmed();
        holder.machine = machine.trimmed();
        holder.since = since;
    }
    return holder;
}

UpdateLockHolder UpdateLockHolder::ask(
    IQuorvex2& client, const QString& project, const QString& userId, const QString& password)
{
    QString user;
    QString machine;
    int since = 0;
    int result = ombrix::kLocalFailure;
    try {
        result = client.GetLockStatus(project, userId, password, &user, &machine, &since);
    } catch (const ComError&) {
        // A thrown ComError becomes an ordinary result, so fromStatus yields Unknown and not Free.
        result = ombrix::kLocalFailure;
    }
    return fromStatus(result, user, machine, since);
}

UpdateLockHolder UpdateLockHolder::askForSession()
{
    QString user;
    QString machine;
    int since = 0;
    int result = ombrix::kLocalFailure;
    CServerCall().GetLockStatus(user, machine, since, result);
    return fromStatus(result, user, machine, since);
}

QString UpdateLockHolder::answerSentence(int code)
{
    if (code == ombrix::kUnreadableAnswer || !CServerError::hasSentence(code))
        return QStringLiteral("The server did not say in a form this program can read who holds the project.");
    return CServerError::message(code);
}

QString UpdateLockHolder::momentText(qint64 since)
{
    // The C locale keeps day and month names in English whatever the user's settings, while the
    // hour follows this PC's time zone.
    return QLocale::c().toString(
        QDateTime::fromSecsSinceEpoch(since, Qt::LocalTime), QStringLiteral("HH:mm - ddd dd, yyyy"));
}

bool UpdateLockHolder::isUser(const QString& userId) const
{
    // A record that is not Held has an empty user, which a blank userId would match, so held() has
    // to be checked as well.
    return user.compare(userId.trimmed(), Qt::CaseInsensitive) == 0;
}

bool UpdateLockHolder::onThisMachine() const
{
    const QString named = adapterAddressIn(machine);
    return !named.isEmpty() && named == thisAdapterAddress();
}

QString UpdateLockHolder::adapterAddressIn(const QString& machine)
{
    // Six pairs of hex digits, joined by '-' or ':' or by nothing, standing apart from other letters
    // and digits of the name (a seventh pair is no adapter address).
    static const QRegularExpression address(
        QStringLiteral("(?<![0-9A-Za-z])(?<![0-9A-Za-z][-:])([0-9A-Fa-f]{2})[-:]?([0-9A-Fa-f]{2})[-:]?"
                       "([0-9A-Fa-f]{2})[-:]?([0-9A-Fa-f]{2})[-:]?([0-9A-Fa-f]{2})[-:]?([0-9A-Fa-f]{2})"
                       "(?![-:]?[0-9A-Za-z])"));
    // "PC 00-1a-2b-3c-4d-5e" gives 001A2B3C4D5E; "PC-00-1a-2b-3c-4d-5e" gives nothing, as a dash
    // ties the first pair to a letter.
    const QRegularExpressionMatch m = address.match(machine);
    if (!m.hasMatch())
        return QString();
    QString digits;
    for (int i = 1; i <= 6; ++i)
        digits += m.captured(i).toUpper();
    return digits;
}

QString UpdateLockHolder::thisAdapterAddress()
{
    const platform::HardwareAddress a = platform::adapterAddress();
    QString digits;
    // Each byte is padded to two digits, 10 becoming 0A; without the zero the text could not equal
    // the one cut from a name.
    for (const std::uint8_t byte : a)
        digits += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return digits;
}

} // namespace dravik
