/*
 * Converts records between the program's Qt types and the byte layout exchanged with the server.
 * Decoding runs from bytes to a wire struct through w::decode, then through Layout::from to the
 * program's record; encoding takes the same path backwards through Layout::to and w::encode. A
 * layout may add a last step on the raw bytes for a value the wire struct does not carry by
 * itself. The list functions repeat the single-record ones at a fixed stride of R::kSize. Nothing
 * is kept between calls, and a type without a Layout does not compile.
 */
#include "core/server_records.h"

#include <algorithm>

#include "serverapi/wire/windows1252.h"

namespace dravik {

namespace w = ombrix::wire;

// Goes by way of UTF-8, which is what QString::fromStdString expects; handing it the ANSI bytes
// directly would garble accented letters.
QString fromAnsi(const std::string& ansi)
{
    return QString::fromStdString(ombrix::ansiToUtf8(ansi));
}

// The counterpart of fromAnsi(): toStdString() yields UTF-8, which is then turned into the
// single-byte text the wire structs hold.
std::string toAnsi(const QString& text)
{
    return ombrix::utf8ToAnsi(text.toStdString());
}

namespace {

// Each record type: its wire layout and the conversion between the two.
template <class R> struct Layout;

// Texts change encoding in both directions, while numbers and times are copied as they are. Fields
// are assigned by name, so the order of the lines does not matter, but reportNo is called
// recordNumber on the wire.
template <> struct Layout<TaskListRecord> {
    using Wire = ombrix::TaskListRecord;
    static TaskListRecord from(const Wire& w)
    {
        TaskListRecord r;
        r.reportNo = w.recordNumber;
        r.taskNumber = fromAnsi(w.taskNumber);
        r.savedBy = fromAnsi(w.savedBy);
        r.creationTime = w.creationTime;
        r.firstTime = w.firstTime;
        r.owner = fromAnsi(w.owner);
        r.secondTime = w.secondTime;
        r.reviewer = fromAnsi(w.reviewer);
        r.thirdTime = w.thirdTime;
        r.cost = fromAnsi(w.cost);
        r.milestone = w.milestone;
        r.priority = w.priority;
        r.status = w.status;
        r.outlineLevel = w.outlineLevel;
        r.reviewStatus = w.reviewStatus;
        r.flags = w.flags;
        r.name = fromAnsi(w.name);
        r.functionalArea = fromAnsi(w.functionalArea);
        r.summary = fromAnsi(w.summary);
        r.reminderTimes = w.reminderTimes;
        r.actualDuration = fromAnsi(w.actualDuration);
        r.plannedDuration = fromAnsi(w.plannedDuration);
        r.actualStart = w.actualStart;
        r.actualEnd = w.actualEnd;
        r.plannedStart = w.plannedStart;
        r.plannedEnd = w.plannedEnd;
        r.attachments = w.attachments;
        return r;
    }
    // Must stay the mirror of from(): a field added to one and forgotten here would be sent with
    // whatever a fresh wire record holds, losing the value when a record is read and saved again.
    static Wire to(const TaskListRecord& r)
    {
        Wire w;
        w.recordNumber = r.reportNo;
        w.taskNumber = toAnsi(r.taskNumber);
        w.savedBy = toAnsi(r.savedBy);
        w.creationTime = r.creationTime;
        w.firstTime = r.firstTime;
        w.owner = toAnsi(r.owner);
        w.secondTime = r.secondTime;
        w.reviewer = toAnsi(r.reviewer);
        w.thirdTime = r.thirdTime;
        w.cost = toAnsi(r.cost);
        w.milestone = r.milestone;
        w.priority = r.priority;
        w.status = r.status;
        w.outlineLevel = r.outlineLevel;
        w.reviewStatus = r.reviewStatus;
        w.flags = r.flags;
        w.name = toAnsi(r.name);
        w.functionalArea = toAnsi(r.functionalArea);
        w.summary = toAnsi(r.summary);
        w.reminderTimes = r.reminderTimes;
        w.actualDuration = toAnsi(r.actualDuration);
        w.plannedDuration = toAnsi(r.plannedDuration);
        w.actualStart = r.actualStart;
        w.actualEnd = r.actualEnd;
        w.plannedStart = r.plannedStart;
        w.plannedEnd = r.plannedEnd;
        w.attachments = r.attachments;
        return w;
    }
};

// Both conversions fill their result by position, so the values must stand in the order the
// members are declared. Swapping two texts, such as userId and realName, would still compile and
// silently exchange them.
template <> struct Layout<UserRecord> {
    using Wire = ombrix::UserRecord;
    static UserRecord from(const Wire& w)
    {
        return { fromAnsi(w.userId), fromAnsi(w.realName), w.status, fromAnsi(w.eMail), w.mailOption };
    }
    static Wire to(const UserRecord& r)
    {
        return { toAnsi(r.userId), toAnsi(r.realName), r.status, toAnsi(r.eMail), r.mailOption };
    }
};

template <> struct Layout<ProjectDetailsRecord> {
    using Wire = ombrix::ProjectDetailsRecord;
    // clientType keeps its default here; decodeRecord() fills it afterwards through fromBytes(),
    // which needs the raw bytes that this function does not get.
    static ProjectDetailsRecord from(const Wire& w)
    {
        ProjectDetailsRecord r;
        r.name = fromAnsi(w.name);
        r.projectId = fromAnsi(w.projectId);
        r.description = fromAnsi(w.description);
        r.startDate = fromAnsi(w.startDate);
        r.software = fromAnsi(w.software);
        r.hardware = fromAnsi(w.hardware);
        r.status = fromAnsi(w.status);
        r.comments = fromAnsi(w.comments);
        r.locked = w.locked;
        r.hidden = w.hidden;
        r.security = w.security;
        r.activity = w.activity;
        return r;
    }
    static Wire to(const ProjectDetailsRecord& r)
    {
        Wire w;
        w.name = toAnsi(r.name);
        w.projectId = toAnsi(r.projectId);
        w.description = toAnsi(r.description);
        w.startDate = toAnsi(r.startDate);
        w.software = toAnsi(r.software);
        w.hardware = toAnsi(r.hardware);
        w.status = toAnsi(r.status);
        w.comments = toAnsi(r.comments);
        w.locked = r.locked;
        w.hidden = r.hidden;
        w.security = r.security;
        w.activity = r.activity;
        return w;
    }
    // The client type sits inside the comment field, so it is read from and written to its byte.
    static void fromBytes(ProjectDetailsRecord& r, std::span<const std::uint8_t> bytes)
    {
        // A record too short to reach the byte leaves clientType as it was, instead of reading
        // past the end.
        if (bytes.size() > Wire::kClientTypeOffset)
            r.clientType = static_cast<char>(bytes[Wire::kClientTypeOffset]);
    }
    static void toBytes(const ProjectDetailsRecord& r, std::span<std::uint8_t> bytes)
    {
        // Zero means there is nothing to write, so the byte stays as the encoded comments left it.
        // A nonzero value replaces that one byte and must therefore be put in after the encoding.
        if (r.clientType != 0)
            bytes[Wire::kClientTypeOffset] = static_cast<std::uint8_t>(r.clientType);
    }
};

template <> struct Layout<VersionRecord> {
    using Wire = ombrix::VersionRecord;
    // Filled by position, and the last member has two names: lastSaved on the wire is saved in the
    // program's record.
    static VersionRecord from(const Wire& w)
    {
        return { fromAnsi(w.name), fromAnsi(w.description), w.created, w.lastSaved };
    }
    static Wire to(const VersionRecord& r) { return { toAnsi(r.name), toAnsi(r.description), r.created, r.saved }; }
};

template <> struct Layout<AttachmentRecord> {
    using Wire = ombrix::AttachmentRecord;
    static AttachmentRecord from(const Wire& w)
    {
        // The wire names some numbers only by value: value264 becomes size and value268 becomes
        // attachedAt, while value4 keeps its name on both sides. All are placed by position, so
        // to() must list them in the same order.
        return { w.type, w.index, w.value4, fromAnsi(w.fileName), w.value264, w.value268, w.state };
    }
    static Wire to(const AttachmentRecord& r)
    {
        return { r.type, r.index, r.value4, toAnsi(r.fileName), r.size, r.attachedAt, r.state };
    }
};

// Records without texts are their own wire layout.
template <class R> struct Identity {
    using Wire = R;
    // Wire is the record itself, so decode and encode work directly on the program's struct.
    // Changing the fields of such a record therefore changes what is sent, with no conversion in
    // between to absorb it.
    static R from(const Wire& w) { return w; }
    static Wire to(const R& r) { return r; }
};
template <> struct Layout<PredecessorRecord> : Identity<PredecessorRecord> {
};
template <> struct Layout<WarningSettingsRecord> : Identity<WarningSettingsRecord> {
};
template <> struct Layout<UIConfigRecord> : Identity<UIConfigRecord> {
};

// Looks for fromBytes only, yet encodeRecord() relies on the same test to call toBytes. A layout
// that defines one must define both, or encoding its record fails to compile.
template <class L>
concept HasByteFixups = requires
{
    &L::fromBytes;
};

} // namespace

template <class R> R decodeRecord(std::span<const std::uint8_t> bytes)
{
    using L = Layout<R>;
    // The integer order must be the same here and in encodeRecord(), or numbers would come back
    // with their bytes reversed.
    R record = L::from(w::decode<typename L::Wire>(bytes, w::IntOrder::Host));
    // Decided at compile time: for layouts without the byte step the call is dropped entirely, so
    // they need no empty functions.
    if constexpr (HasByteFixups<L>)
        L::fromBytes(record, bytes);
    return record;
}

template <class R> ombrix::Bytes encodeRecord(const R& record)
{
    using L = Layout<R>;
    ombrix::Bytes bytes = w::encode(L::to(record), w::IntOrder::Host);
    // Runs last, on the finished bytes, because encoding the text fields first would otherwise
    // overwrite what this step puts in.
    if constexpr (HasByteFixups<L>)
        L::toBytes(record, bytes);
    return bytes;
}

template <class R> QList<R> decodeRecords(std::span<const std::uint8_t> bytes, std::size_t maxCount)
{
    // Takes the smaller of the announced count and the whole records present. With a record size
    // of 100, 250 bytes and a maxCount of 5 give 2 records, and the last 50 bytes are ignored; an
    // empty span gives an empty list.
    const std::size_t count = std::min(maxCount, bytes.size() / R::kSize);
    QList<R> records;
    records.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(decodeRecord<R>(bytes.subspan(i * R::kSize, R::kSize)));
    return records;
}

// Joins the records with no count or separator, so the reader must know the number from elsewhere
// or from the length. An empty list gives empty bytes.
template <class R> ombrix::Bytes encodeRecords(const QList<R>& records)
{
    ombrix::Bytes bytes;
    // Reserves the full length up front to avoid regrowing. R::kSize must equal what
    // encodeRecord() returns for the type, since decodeRecords() steps by it.
    bytes.reserve(static_cast<std::size_t>(records.size()) * R::kSize);
    for (const R& r : records) {
        const ombrix::Bytes one = encodeRecord(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// The templates are defined in a source file, so other files can link only against the instances
// made here. Each use of the macro creates all four functions for one record type.
#define DRAVIK_RECORD_CODEC(R)                                                                                         \
    template R decodeRecord<R>(std::span<const std::uint8_t>);                                                         \
    template ombrix::Bytes encodeRecord<R>(const R&);                                                                  \
    template QList<R> decodeRecords<R>(std::span<const std::uint8_t>, std::size_t);                                    \
    template ombrix::Bytes encodeRecords<R>(const QList<R>&);

// A new record type needs its Layout above and a line in this list; without the line its callers
// compile but do not link.
DRAVIK_RECORD_CODEC(TaskListRecord)
DRAVIK_RECORD_CODEC(UserRecord)
DRAVIK_RECORD_CODEC(ProjectDetailsRecord)
DRAVIK_RECORD_CODEC(VersionRecord)
DRAVIK_RECORD_CODEC(AttachmentRecord)
DRAVIK_RECORD_CODEC(PredecessorRecord)
DRAVIK_RECORD_CODEC(WarningSettingsRecord)
DRAVIK_RECORD_CODEC(UIConfigRecord)

#undef DRAVIK_RECORD_CODEC

} // namespace dravik
