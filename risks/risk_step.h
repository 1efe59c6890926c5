#pragma once

#include "core/model/plan_changes.h"
#include "core/text/risk_text.h"

#include <QString>

#include <functional>
#include <optional>

namespace dravik {

// The plan save's risk step: the risks-occurred dialog, then one event in the risk log with the
// risks the user named. An event that could not be stored yet is kept for the next save or start, and
// what waits is told, once.
class RiskStep : public RiskLogStep {
public:
    static const QString kLogRepaired;
    static const QString kLogNotWritten;

    // runDialog runs the risks-occurred dialog over the changes and gives the risks it recorded
    // ("a,b"); it closes only once the risk database is stored.
    explicit RiskStep(std::function<QString(const PlanSaveChanges&)> runDialog);

    void run(const PlanSaveChanges& changes) override;
    void appendKept() override;

    static QList<RiskLogTaskChange> taskChanges(const PlanSaveChanges& changes);
    static QList<RiskLogDeletedTask> deletedTasks(const PlanSaveChanges& changes);

private:
    std::function<QString(const PlanSaveChanges&)> m_runDialog;
};

} // namespace dravik
