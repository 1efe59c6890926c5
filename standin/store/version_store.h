#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/store/link_store.h"
#include "standin/store/record_store.h"

namespace standin {

class Database;

// A named version of a project's plan. Names compare exactly, letter case included.
struct Version {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::int32_t created = 0;
    std::int32_t lastSaved = 0;

    bool operator==(const Version&) const = default;
};

// What a version holds: every record of the plan (deleted ones too) with its three texts, and the
// predecessor links.
struct PlanSnapshot {
    struct Entry {
        StoredRecord record;
        RecordTexts texts;
    };
    std::vector<Entry> records; // in number order
    std::vector<TaskLinks> links;
};

class VersionStore {
public:
    explicit VersionStore(Database& db)
        : m_db(db)
    {
    }

    // In the order they were created.
    std::vector<Version> list(std::int64_t projectId);
    std::optional<Version> find(std::int64_t projectId, std::string_view name);
    // A new version without a snapshot; its id.
    std::int64_t create(std::int64_t projectId, std::string_view name, std::string_view description, std::int32_t time);
    void rename(std::int64_t versionId, std::string_view name);
    // The version and its snapshot.
    void remove(std::int64_t versionId);

    // Replaces the version's snapshot and notes the time of the save.
    void saveSnapshot(std::int64_t versionId, const PlanSnapshot& snapshot, std::int32_t time);
    PlanSnapshot snapshot(std::int64_t versionId);

private:
    Database& m_db;
};

} // namespace standin
