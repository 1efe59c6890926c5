#pragma once

#include <QString>
#include <QStringList>

namespace dravik {

class CTaskList;
class CTaskRecord;

// The predecessor links read with a plan that the plan cannot follow, gathered while the loader
// resolves them and told in one message once the plan is built, so that none of them is moved
// around or dropped without a word: a task that is its own predecessor, a link to a record that is
// no task of the plan, a link from or to a summary task (the plan leaves these out, and the next save
// removes them from the server), and links that run in a circle (kept, but no task is moved for them).
class StoredLinkCheck {
public:
    static const QString kLead;
    static const QString kLeftOut;
    static const QString kCircleKept;

    void noteSelf(const CTaskRecord& task);
    void noteMissing(const CTaskRecord& task, int reportNo);
    void noteSummary(const CTaskRecord& task, const CTaskRecord& predecessor);
    // The circles among the links the plan holds.
    void findCircles(const CTaskList& tasks);

    // The one message, empty when the plan can follow every link it read.
    QString message() const;

private:
    QStringList m_leftOut;
    QStringList m_circles;
};

} // namespace dravik
