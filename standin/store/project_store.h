#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;

// A project as the server keeps it: its details (the fields of the project details record), its
// flags and the number its next record gets.
struct Project {
    std::int64_t id = 0;
    std::string code; // the project id the requests name
    std::string name;
    std::string description;
    std::string startDate;
    std::string software;
    std::string hardware;
    std::string status;
    std::string comments; // holds the client-type letter at position 198
    bool locked = false;
    bool hidden = false;
    bool security = false;
    bool activity = false;
    bool deleted = false;
    std::int32_t nextRecord = 100001;

    static constexpr std::size_t kClientTypePosition = 198;
    // The client-type letter ('a' a plan, 'b' problem tracking), or 0 when the comment has none.
    char clientType() const { return comments.size() > kClientTypePosition ? comments[kClientTypePosition] : '\0'; }

    bool operator==(const Project&) const = default;
};

class ProjectStore {
public:
    explicit ProjectStore(Database& db)
        : m_db(db)
    {
    }

    // By project id, without regard to letter case; deleted projects too.
    std::optional<Project> find(std::string_view code);
    std::optional<Project> byId(std::int64_t id);
    // A project as the deleted-project addressing names it: its id cut to its first `kept`
    // characters, compared without regard to case, among the deleted projects or the others.
    // nullopt when none fits, or more than one (the address can't tell them apart).
    std::optional<Project> findByCutId(std::string_view cutId, std::size_t kept, bool deleted);
    // Every project, in the order they were created.
    std::vector<Project> all();

    // Returns the new project's row id.
    std::int64_t create(const Project& project);
    // Details and the four flags (not the deleted flag, nor the numbering).
    void update(const Project& project);
    void setDeleted(std::int64_t id, bool deleted);
    void setLocked(std::int64_t id, bool locked);
    void setHidden(std::int64_t id, bool hidden);
    // Removes the project with everything that belongs to it.
    void purge(std::int64_t id);

    // The number for a new record, counted on so that no number is given twice.
    std::int32_t takeRecordNumber(std::int64_t id);
    void resetNumbering(std::int64_t id);
    // Makes sure the next number given is above `highest` (records that came back with numbers the
    // counter had passed again, e.g. after emptying).
    void keepNumberingAbove(std::int64_t id, std::int32_t highest);

private:
    Database& m_db;
};

} // namespace standin
