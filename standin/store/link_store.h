#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace standin {

class Database;

// The predecessors of one task: its record number and up to six predecessor record numbers in slot
// order, 0 for an empty slot.
struct TaskLinks {
    std::int32_t number = 0;
    std::array<std::int32_t, 6> predecessors{};

    bool empty() const
    {
        for (const std::int32_t p : predecessors)
            if (p != 0)
                return false;
        return true;
    }
    bool operator==(const TaskLinks&) const = default;
};

// A project's predecessor links, one entry per task that has any.
class LinkStore {
public:
    explicit LinkStore(Database& db)
        : m_db(db)
    {
    }

    std::optional<TaskLinks> find(std::int64_t projectId, std::int32_t number);
    // In task number order.
    std::vector<TaskLinks> list(std::int64_t projectId);
    // Stores the task's links; a task with only empty slots has its entry removed.
    void put(std::int64_t projectId, const TaskLinks& links);
    void removeAll(std::int64_t projectId);

private:
    Database& m_db;
};

} // namespace standin
