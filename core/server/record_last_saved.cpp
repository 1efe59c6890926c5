#include "core/server/record_last_saved.h"

#include "core/server/server_call.h"

#include <QDateTime>
#include <QLocale>

namespace dravik {

QString lastSavedText(const TaskListRecord& record)
{
    if (record.savedBy.isEmpty())
        return QString();
    QString text = QStringLiteral("saved by %1").arg(record.savedBy);
    if (record.secondTime > 0)
        text += QStringLiteral(" on %1").arg(QLocale::c().toString(
            QDateTime::fromSecsSinceEpoch(record.secondTime), QStringLiteral("dd MMM yyyy hh:mm")));
    return text;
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
