/*
 * Compares a lock's start time with this machine's clock and words a hint from ten minutes on.
 */
#include "core/server/lock_left_behind.h"

#include <QDateTime>

namespace dravik {

namespace {

// No save holds the lock for this long.
constexpr qint64 kLeftBehindAfter = 10 * 60;

} // namespace

QString lockLeftBehindHint(int since)
{
    // A lock 754 seconds old passes the 600 limit and reads as 12 minutes.
    const qint64 held = QDateTime::currentSecsSinceEpoch() - since;
    if (since <= 0 || held < kLeftBehindAfter)
        return QString();
    return QStringLiteral("The lock has been held for %1 minutes, longer than any save takes: it may have been left "
                          "by a program that ended. The project's administrator can release it with Options > Unlock "
                          "Project.")
        .arg(held / 60);
}

} // namespace dravik
