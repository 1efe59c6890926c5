/*
 * Turns each record a load left out into one sentence and joins the sentences under a fixed lead
 * for the user.
 */
#include "planstore/queued_record_removals.h"

#include "core/server/server_records.h"
#include "core/text/tagged_text.h"

namespace dravik {

const QString QueuedRecordRemovals::kLead = QStringLiteral(
    "Some task records stored on the server for this plan are left out of it, and the next save of the plan "
    "removes them from the server:");

void QueuedRecordRemovals::note(const TaskListRecord& record)
{
    // The number as the plan reads it, which is what made the record one too many.
    const int number = TaggedText::toInt(record.taskNumber);
    // A number above 0 is reported as a duplicate without checking, so the caller must pass no
    // record left out on other grounds.
    const QString why = number > 0 ? QStringLiteral("another record holds task %1").arg(number)
                                   : QStringLiteral("a task number must be above 0");
    // The three texts go in through one arg() call, so a "%4" inside a record's name stays as
    // text.
    m_lines.append(QStringLiteral("Record %1, task number \"%2\", \"%3\": %4.")
                       .arg(record.reportNo)
                       .arg(record.taskNumber, record.name, why));
}

QString QueuedRecordRemovals::message() const
{
    if (m_lines.isEmpty())
        return QString();
    return kLead + u'\n' + m_lines.join(u'\n');
}

} // namespace dravik
