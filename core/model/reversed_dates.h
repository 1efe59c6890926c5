#pragma once

#include <QList>
#include <QString>

namespace dravik {

class CTaskRecord;

// A task whose start lies past its end, as another program or an older save may have stored it. The
// plan does not guess which of its dates is wrong: the task and its summaries keep the dates the
// server holds until the user changes the task's dates, and the user is told which task it is.
class ReversedDates {
public:
    static bool reversed(const CTaskRecord& task);
    // What the user is told of these tasks; empty for none.
    static QString message(const QList<const CTaskRecord*>& tasks);
};

} // namespace dravik
