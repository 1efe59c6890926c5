#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "core/text/code_page_gate.h"
#include "serverapi/wire/attachment_record.h"
#include "serverapi/wire/bytes.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/predecessor_record.h"
#include "serverapi/wire/project_details_record.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/ui_config_record.h"
#include "serverapi/wire/user_record.h"
#include "serverapi/wire/version_record.h"
#include "serverapi/wire/warning_settings_record.h"

// The records server calls hand over, as the program's own values: texts as QString (converted from
// and to the wire's Windows-1252 at this boundary, bounded by their field widths), integers in host
// order. The layouts are the wire layer's (serverapi/wire), the ones the module and the stand-in
// use; records without texts are those layouts themselves.
namespace dravik {

// One server record (a task above 100010, or a reserved record).
struct TaskListRecord {
    static constexpr std::size_t kSize = ombrix::TaskListRecord::kSize;

    std::int32_t reportNo = 0;
    QString taskNumber;
    QString savedBy;
    std::int32_t creationTime = 0;
    std::int32_t firstTime = 0;
    QString owner;
    std::int32_t secondTime = 0;
    QString reviewer;
    std::int32_t thirdTime = 0;
    QString cost;
    char milestone = 0;
    char priority = 0;
    char status = 0;
    char outlineLevel = 0;
    char reviewStatus = 0;
    char flags = 0;
    QString name;
    QString functionalArea;
    QString summary;
    std::array<std::int32_t, 5> reminderTimes{};
    QString actualDuration;
    QString plannedDuration;
    std::int32_t actualStart = 0;
    std::int32_t actualEnd = 0;
    std::int32_t plannedStart = 0;
    std::int32_t plannedEnd = 0;
    char attachments = 0;

    friend bool operator==(const TaskListRecord&, const TaskListRecord&) = default;
};

struct UserRecord {
    static constexpr std::size_t kSize = ombrix::UserRecord::kSize;

    QString userId;
    QString realName;
    std::int32_t status = 0;
    QString eMail;
    std::int32_t mailOption = 0;

    friend bool operator==(const UserRecord&, const UserRecord&) = default;
};

struct ProjectDetailsRecord {
    static constexpr std::size_t kSize = ombrix::ProjectDetailsRecord::kSize;

    QString name;
    QString projectId;
    QString description;
    QString startDate;
    QString software;
    QString hardware;
    QString status;
    QString comments;
    char clientType = 0; // 'a' for a plan of this program
    char locked = 0;
    char hidden = 0;
    char security = 0;
    char activity = 0;

    friend bool operator==(const ProjectDetailsRecord&, const ProjectDetailsRecord&) = default;
};

struct VersionRecord {
    static constexpr std::size_t kSize = ombrix::VersionRecord::kSize;

    QString name;
    QString description;
    std::int32_t created = 0;
    std::int32_t saved = 0;

    friend bool operator==(const VersionRecord&, const VersionRecord&) = default;
};

struct AttachmentRecord {
    static constexpr std::size_t kSize = ombrix::AttachmentRecord::kSize;

    char type = 0;
    char index = 0;
    std::int32_t value4 = 0;
    QString fileName;
    std::int32_t size = 0;
    std::int32_t attachedAt = 0;
    char state = 0;

    friend bool operator==(const AttachmentRecord&, const AttachmentRecord&) = default;
};

// An attachment's type letter or index as the short the attachment members take: its byte value, 0
// to 255, of which the module sends the low byte. Fetching and deleting both convert through here,
// so an index of 0x80 or more names the same attachment in both.
inline short attachmentKeyArg(char byte)
{
    return static_cast<short>(static_cast<unsigned char>(byte));
}

using PredecessorRecord = ombrix::PredecessorRecord;
using WarningSettingsRecord = ombrix::WarningSettingsRecord;

// A project's interface configuration as the program holds it: the bytes of its configuration file,
// which the program forwards without interpreting them (the module normalises the texts when it
// passes the record on). Hence one opaque field over the wire record's whole width.
struct UIConfigRecord {
    static constexpr std::size_t kSize = ombrix::UIConfigRecord::kSize;

    std::string bytes;

    static constexpr auto fields() { return std::tuple{ ombrix::wire::raw(0, kSize, &UIConfigRecord::bytes) }; }

    friend bool operator==(const UIConfigRecord&, const UIConfigRecord&) = default;
};
static_assert(ombrix::wire::layoutIsSound<UIConfigRecord>());

// One record from its bytes as they cross the dispatch boundary (host-order integers), and back.
// Decoding never reads past the bytes given; missing fields stay empty.
template <class R> R decodeRecord(std::span<const std::uint8_t> bytes);
template <class R> ombrix::Bytes encodeRecord(const R& record);

// At most maxCount whole records from a received array: never more than the array holds.
template <class R> QList<R> decodeRecords(std::span<const std::uint8_t> bytes, std::size_t maxCount);
template <class R> ombrix::Bytes encodeRecords(const QList<R>& records);

} // namespace dravik
