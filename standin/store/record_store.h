#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "serverapi/wire/task_list_record.h"

namespace standin {

class Database;

// One record of a project: the fields the record list shows (the task list record, its number
// included), the release text and whether it is deleted. Its three texts are kept apart, since
// only a few requests want them.
struct StoredRecord {
    ombrix::TaskListRecord fields;
    std::string release;
    bool deleted = false;

    std::int32_t number() const { return fields.recordNumber; }
    bool operator==(const StoredRecord&) const = default;
};

// The three texts of a record, in the order the wire carries them.
struct RecordTexts {
    std::string rep; // report text
    std::string res; // response text
    std::string ver; // verification text

    bool operator==(const RecordTexts&) const = default;
};

// Which texts a write stores: the write_in bits.
namespace textbit {
inline constexpr std::int32_t kRep = 1;
inline constexpr std::int32_t kRes = 2;
inline constexpr std::int32_t kVer = 4;
} // namespace textbit

class RecordStore {
public:
    enum class Which {
        Live,
        Deleted,
        All
    };

    explicit RecordStore(Database& db)
        : m_db(db)
    {
    }

    std::optional<StoredRecord> find(std::int64_t projectId, std::int32_t number);
    // In number order.
    std::vector<StoredRecord> list(std::int64_t projectId, Which which = Which::Live);
    // The same records handed one at a time, none kept.
    void forEach(std::int64_t projectId, Which which, const std::function<void(const StoredRecord&)>& visit);
    // Up to count live records numbered from `from` on, in number order.
    std::vector<StoredRecord> listFrom(std::int64_t projectId, std::int32_t from, std::int32_t count);
    std::int32_t count(std::int64_t projectId, Which which = Which::Live);
    // The numbers of the records, in number order, without their fields.
    std::vector<std::int32_t> numbers(std::int64_t projectId, Which which = Which::Live);

    // A new record with its texts; the number is the one in its fields.
    void insert(std::int64_t projectId, const StoredRecord& record, const RecordTexts& texts);
    // Every field but the texts.
    void update(std::int64_t projectId, const StoredRecord& record);
    void setDeleted(std::int64_t projectId, std::int32_t number, bool deleted);

    RecordTexts texts(std::int64_t projectId, std::int32_t number);
    // Stores the texts whose bit is set in mask (textbit), leaving the others.
    void setTexts(std::int64_t projectId, std::int32_t number, std::int32_t mask, const RecordTexts& texts);

    // Every record of the project, texts and all.
    void removeAll(std::int64_t projectId);

private:
    Database& m_db;
};

} // namespace standin
