#pragma once

#include <QString>
#include <QStringList>

namespace dravik {

struct TaskListRecord;

// The task records a load queued for deletion (a second record of one task number, whatever its
// spelling, or a record whose task number is not above 0), named to the user at the load in the
// box that tells what the plan could not take as stored: the next save removes them from the server,
// and nothing is removed there without the user having been told which record and why.
class QueuedRecordRemovals {
public:
    static const QString kLead;

    // A record the load left out and queued; its task number as stored and its name are told.
    void note(const TaskListRecord& record);

    // The paragraph for the load's box, empty when nothing was queued.
    QString message() const;

private:
    QStringList m_lines;
};

} // namespace dravik
