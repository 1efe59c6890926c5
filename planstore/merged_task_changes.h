#pragma once

#include "core/model/task_list.h"

#include <vector>

namespace dravik {

// What happened to the merged plan's task list since it was copied: the positions told as changed,
// or that its tasks were taken in, taken out or reset, after which any position may hold another
// task. Putting the merged plan back then compares only the tasks the merge touched, not every task
// of a large plan.
class MergedTaskChanges : public TaskListObserver {
public:
    // Whether tasks were taken in or out, or the list was reset: positions tell nothing then.
    bool reshaped() const { return m_reshaped; }
    // The positions told as changed, each once, in the order first told.
    const std::vector<qsizetype>& changed() const { return m_changed; }

    void onTasksAboutToBeInserted(qsizetype, qsizetype) override { }
    void onTasksInserted(qsizetype, qsizetype) override { m_reshaped = true; }
    void onTasksAboutToBeRemoved(qsizetype, qsizetype) override { }
    void onTasksRemoved(qsizetype, qsizetype) override { m_reshaped = true; }
    void onTaskChanged(qsizetype pos) override;
    void onListAboutToBeReset() override { }
    void onListReset() override { m_reshaped = true; }

private:
    std::vector<qsizetype> m_changed;
    std::vector<bool> m_seen;
    bool m_reshaped = false;
};

} // namespace dravik
