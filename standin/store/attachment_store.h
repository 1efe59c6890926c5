#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "serverapi/wire/bytes.h"

namespace standin {

class Database;

// One file attached to a record. A record's attachments of one type letter are told apart by their
// index, given in the order they arrive and never given twice, so an index the client holds can't
// come to name another file. A deleted attachment keeps its entry (with the deletion mark) but not
// its bytes.
struct Attachment {
    std::int32_t record = 0;
    char type = 0;
    std::int32_t index = 0;
    std::string name;
    std::int32_t size = 0; // bytes
    std::int32_t attachedAt = 0;
    std::int32_t deletedAt = 0; // 0 while live
    bool deleted = false;

    bool operator==(const Attachment&) const = default;
};

class AttachmentStore {
public:
    explicit AttachmentStore(Database& db)
        : m_db(db)
    {
    }

    // The record's attachments, deleted ones included, in the order they were attached.
    std::vector<Attachment> list(std::int64_t projectId, std::int32_t record);
    std::optional<Attachment> find(std::int64_t projectId, std::int32_t record, char type, std::int32_t index);
    ombrix::Bytes data(std::int64_t projectId, std::int32_t record, char type, std::int32_t index);
    // The index the record's next attachment of this type gets.
    std::int32_t nextIndex(std::int64_t projectId, std::int32_t record, char type);
    // Adds the attachment under its record, type and index.
    void add(std::int64_t projectId, const Attachment& attachment, std::span<const std::uint8_t> data);
    // Sets the deletion mark and lets the bytes go.
    void markDeleted(std::int64_t projectId, std::int32_t record, char type, std::int32_t index, std::int32_t time);
    bool hasLive(std::int64_t projectId, std::int32_t record);

private:
    Database& m_db;
};

} // namespace standin
