/*
 * Builds the phrase naming a record's last writer, from a record at hand or one fetched by number.
 */
#include "core/server/record_last_saved.h"

#include "core/server/server_call.h"

#include <QDateTime>
#include <QLocale>

namespace dravik {

namespace {

QString writtenText(const QString& verb, const TaskListRecord& record)
{
    if (record.savedBy.isEmpty())
        return QString();
    // Both values go in by one arg call, so a "%1" inside a user name is not replaced.
    QString text = QStringLiteral("%1 by %2").arg(verb, record.savedBy);
    // A time of 0 would print as 1970, so it is left out; the C locale keeps month names English.
    if (record.secondTime > 0)
        text += QStringLiteral(" on %1").arg(QLocale::c().toString(
            QDateTime::fromSecsSinceEpoch(record.secondTime), QStringLiteral("dd MMM yyyy hh:mm")));
    return text;
}

} // namespace

QString lastSavedText(const TaskListRecord& record)
{
    return writtenText(QStringLiteral("saved"), record);
}

QString deletedText(const TaskListRecord& record)
{
    return writtenText(QStringLiteral("deleted"), record);
}

QString lastSavedText(int reportNo)
{
    TaskListRecord record;
    int result = 0;
    if (!CServerCall().RecordDetails(reportNo, record, result))
        return QString();
    return lastSavedText(record);
}

} // namespace dravik
