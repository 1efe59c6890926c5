#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace dravik {

// What one save changed in the plan, for the project's risk log once a baseline exists.

// One changed or new task.
struct PlanChangeEntry {
    enum Kind {
        kChanged = 0,
        kNew = 1
    };

    int taskNo = 0;
    int kind = kChanged;
    QString name;
    int reserved = 0; // always 0
    bool startChanged = false;
    QDateTime oldStart;
    QDateTime newStart;
    bool endChanged = false;
    QDateTime oldEnd;
    QDateTime newEnd;
    bool resourcesChanged = false;
    QString resourcesBefore; // resource ids, each followed by ","
    QString resourcesAfter;

    bool operator==(const PlanChangeEntry&) const = default;
};

// One task whose record the save deleted.
struct DeletedTaskEntry {
    int taskNo = 0;
    QString name;

    bool operator==(const DeletedTaskEntry&) const = default;
};

// Everything the risk step of a save is given.
struct PlanSaveChanges {
    double oldCost = 0.0;
    double newCost = 0.0;
    QDateTime oldStart;
    QDateTime newStart;
    QDateTime oldEnd;
    QDateTime newEnd;
    QList<PlanChangeEntry> changes; // ascending by task number
    QList<DeletedTaskEntry> deleted; // newest first

    bool isEmpty() const { return changes.isEmpty() && deleted.isEmpty(); }
};

// The risk step at the end of a save with changes once a baseline exists: asks which risks
// occurred and appends the event to the risk log. The risk windows provide it.
class RiskLogStep {
public:
    virtual ~RiskLogStep() = default;
    virtual void run(const PlanSaveChanges& changes) = 0;
    // At the end of a save without an event of its own: the events earlier saves kept for the log are
    // appended now.
    virtual void appendKept() { }
};

} // namespace dravik
