#include "core/server/server_records.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "platform/memory/huge_pages.h"
#include "serverapi/wire/windows1252.h"

namespace dravik {

namespace w = ombrix::wire;

namespace {

// One copy between a program field and its wire field, in one direction: texts convert between
// QString and Windows-1252, everything else is copied as it is.
struct FromWire {
    void operator()(QString& program, const std::string& wire) const { program = fromAnsi(wire); }
    template <class T> void operator()(T& program, const T& wire) const { program = wire; }
};
// The same, for the records of one list: the texts many records repeat (who saved them, owners,
// reviewers, durations) take the string an earlier record of the list made for the same bytes, so a
// large list holds one copy of each rather than one per record. Each text of a record has its own
// few recent values, looked for by their bytes.
class FromWireSharing {
public:
    // The next record's texts come in the same order as the last one's.
    void startRecord() { m_text = 0; }

    void operator()(QString& program, const std::string& wire)
    {
        if (m_text == m_recent.size()) {
            program = fromAnsi(wire);
            return;
        }
        Recent& recent = m_recent[m_text++];
        for (const Kept& kept : recent.values)
            if (kept.made && kept.bytes == wire) {
                program = kept.text;
                return;
            }
        program = fromAnsi(wire);
        Kept& replaced = recent.values[recent.next];
        recent.next = (recent.next + 1) % recent.values.size();
        replaced.bytes = wire;
        replaced.text = program;
        replaced.made = true;
    }
    template <class T> void operator()(T& program, const T& wire) const { program = wire; }

private:
    struct Kept {
        std::string bytes;
        QString text;
        bool made = false;
    };
    struct Recent {
        std::array<Kept, 4> values;
        std::size_t next = 0;
    };
    std::array<Recent, 12> m_recent;
    std::size_t m_text = 0;
};
struct ToWire {
    void operator()(const QString& program, std::string& wire) const { wire = toAnsi(program); }
    template <class T> void operator()(const T& program, T& wire) const { wire = program; }
};

// Each record type: its wire layout and the conversion between the two.
template <class R> struct Layout;

// A record with texts lists each program field with its wire field once, in pairs(), and both
// directions walk that one list.
template <class R, class W> struct PairedLayout {
    using Wire = W;
    static R from(const Wire& w)
    {
        R r;
        Layout<R>::pairs(r, w, FromWire{});
        return r;
    }
    static R from(const Wire& w, FromWireSharing& sharing)
    {
        R r;
        sharing.startRecord();
        Layout<R>::pairs(r, w, std::ref(sharing));
        return r;
    }
    static Wire to(const R& r)
    {
        Wire w;
        Layout<R>::pairs(r, w, ToWire{});
        return w;
    }
};

template <> struct Layout<TaskListRecord> : PairedLayout<TaskListRecord, ombrix::TaskListRecord> {
    template <class P, class W, class Copy> static void pairs(P& r, W& w, Copy copy)
    {
        copy(r.reportNo, w.recordNumber);
        copy(r.taskNumber, w.taskNumber);
        copy(r.savedBy, w.savedBy);
        copy(r.creationTime, w.creationTime);
        copy(r.firstTime, w.firstTime);
        copy(r.owner, w.owner);
        copy(r.secondTime, w.secondTime);
        copy(r.reviewer, w.reviewer);
        copy(r.thirdTime, w.thirdTime);
        copy(r.cost, w.cost);
        copy(r.milestone, w.milestone);
        copy(r.priority, w.priority);
        copy(r.status, w.status);
        copy(r.outlineLevel, w.outlineLevel);
        copy(r.reviewStatus, w.reviewStatus);
        copy(r.flags, w.flags);
        copy(r.name, w.name);
        copy(r.functionalArea, w.functionalArea);
        copy(r.summary, w.summary);
        copy(r.reminderTimes, w.reminderTimes);
        copy(r.actualDuration, w.actualDuration);
        copy(r.plannedDuration, w.plannedDuration);
        copy(r.actualStart, w.actualStart);
        copy(r.actualEnd, w.actualEnd);
        copy(r.plannedStart, w.plannedStart);
        copy(r.plannedEnd, w.plannedEnd);
        copy(r.attachments, w.attachments);
    }
};

template <> struct Layout<UserRecord> : PairedLayout<UserRecord, ombrix::UserRecord> {
    template <class P, class W, class Copy> static void pairs(P& r, W& w, Copy copy)
    {
        copy(r.userId, w.userId);
        copy(r.realName, w.realName);
        copy(r.status, w.status);
        copy(r.eMail, w.eMail);
        copy(r.mailOption, w.mailOption);
    }
};

template <> struct Layout<ProjectDetailsRecord> : PairedLayout<ProjectDetailsRecord, ombrix::ProjectDetailsRecord> {
    template <class P, class W, class Copy> static void pairs(P& r, W& w, Copy copy)
    {
        copy(r.name, w.name);
        copy(r.projectId, w.projectId);
        copy(r.description, w.description);
        copy(r.startDate, w.startDate);
        copy(r.software, w.software);
        copy(r.hardware, w.hardware);
        copy(r.status, w.status);
        copy(r.comments, w.comments);
        copy(r.locked, w.locked);
        copy(r.hidden, w.hidden);
        copy(r.security, w.security);
        copy(r.activity, w.activity);
    }
    // The client type sits inside the comment field, so it is read from and written to its byte.
    static void fromBytes(ProjectDetailsRecord& r, std::span<const std::uint8_t> bytes)
    {
        if (bytes.size() > Wire::kClientTypeOffset)
            r.clientType = static_cast<char>(bytes[Wire::kClientTypeOffset]);
    }
    static void toBytes(const ProjectDetailsRecord& r, std::span<std::uint8_t> bytes)
    {
        if (r.clientType != 0)
            bytes[Wire::kClientTypeOffset] = static_cast<std::uint8_t>(r.clientType);
    }
};

template <> struct Layout<VersionRecord> : PairedLayout<VersionRecord, ombrix::VersionRecord> {
    template <class P, class W, class Copy> static void pairs(P& r, W& w, Copy copy)
    {
        copy(r.name, w.name);
        copy(r.description, w.description);
        copy(r.created, w.created);
        copy(r.saved, w.lastSaved);
    }
};

// The program's size and attachedAt are the server's two integers at 264 and 268, which the wire
// layer leaves unnamed because nothing on the client interprets them.
template <> struct Layout<AttachmentRecord> : PairedLayout<AttachmentRecord, ombrix::AttachmentRecord> {
    template <class P, class W, class Copy> static void pairs(P& r, W& w, Copy copy)
    {
        copy(r.type, w.type);
        copy(r.index, w.index);
        copy(r.value4, w.value4);
        copy(r.fileName, w.fileName);
        copy(r.size, w.value264);
        copy(r.attachedAt, w.value268);
        copy(r.state, w.state);
    }
};

// Records without texts are their own wire layout.
template <class R> struct Identity {
    using Wire = R;
    static R from(const Wire& w) { return w; }
    static R from(const Wire& w, FromWireSharing&) { return w; }
    static Wire to(const R& r) { return r; }
};
template <> struct Layout<PredecessorRecord> : Identity<PredecessorRecord> {
};
template <> struct Layout<WarningSettingsRecord> : Identity<WarningSettingsRecord> {
};
template <> struct Layout<UIConfigRecord> : Identity<UIConfigRecord> {
};

template <class L>
concept HasByteFixups = requires
{
    &L::fromBytes;
};

} // namespace

template <class R> R decodeRecord(std::span<const std::uint8_t> bytes)
{
    using L = Layout<R>;
    R record = L::from(w::decode<typename L::Wire>(bytes, w::IntOrder::Host));
    if constexpr (HasByteFixups<L>)
        L::fromBytes(record, bytes);
    return record;
}

template <class R> ombrix::Bytes encodeRecord(const R& record)
{
    using L = Layout<R>;
    ombrix::Bytes bytes = w::encode(L::to(record), w::IntOrder::Host);
    if constexpr (HasByteFixups<L>)
        L::toBytes(record, bytes);
    return bytes;
}

namespace {

// Records from first to last (not included) of a received array into their places in out.
template <class R> void decodeRange(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t last, R* out)
{
    using L = Layout<R>;
    FromWireSharing sharing;
    for (std::size_t i = first; i < last; ++i) {
        const std::span<const std::uint8_t> one = bytes.subspan(i * R::kSize, R::kSize);
        out[i] = L::from(w::decode<typename L::Wire>(one, w::IntOrder::Host), sharing);
        if constexpr (HasByteFixups<L>)
            L::fromBytes(out[i], one);
    }
}

} // namespace

template <class R> QList<R> decodeRecords(std::span<const std::uint8_t> bytes, std::size_t maxCount)
{
    const std::size_t count = std::min(maxCount, bytes.size() / R::kSize);
    QList<R> records(static_cast<qsizetype>(count));
    R* out = records.data();
    platform::adviseHugePages(out, count * sizeof(R));
    decodeRange(bytes, 0, count, out);
    return records;
}

template <class R> ombrix::Bytes encodeRecords(const QList<R>& records)
{
    ombrix::Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(records.size()) * R::kSize);
    for (const R& r : records) {
        const ombrix::Bytes one = encodeRecord(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

#define DRAVIK_RECORD_CODEC(R)                                                                                         \
    template R decodeRecord<R>(std::span<const std::uint8_t>);                                                         \
    template ombrix::Bytes encodeRecord<R>(const R&);                                                                  \
    template QList<R> decodeRecords<R>(std::span<const std::uint8_t>, std::size_t);                                    \
    template ombrix::Bytes encodeRecords<R>(const QList<R>&);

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
