#include "core/server/server_records.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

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
// few recent values, looked for by their bytes. A text that a run of records seldom repeats (a
// name, a task number) is taken to be one of a kind in every record after it: it is no longer looked
// for, as looking would cost a copy of its bytes and a comparison per value for nothing.
class FromWireSharing {
public:
    // The next record's texts come in the same order as the last one's.
    void startRecord() { m_text = 0; }

    void operator()(QString& program, const std::string& wire) { take(program, wire); }
    void take(QString& program, std::string_view wire)
    {
        if (m_text == m_recent.size()) {
            program = fromAnsi(wire);
            return;
        }
        Recent& recent = m_recent[m_text++];
        if (recent.unshared) {
            program = fromAnsi(wire);
            return;
        }
        for (const Kept& kept : recent.values)
            if (kept.made && kept.bytes == wire) {
                program = kept.text;
                ++recent.hits;
                looked(recent);
                return;
            }
        program = fromAnsi(wire);
        looked(recent);
        if (recent.unshared)
            return;
        Kept& replaced = recent.values[recent.next];
        recent.next = (recent.next + 1) % recent.values.size();
        replaced.bytes = wire;
        replaced.text = program;
        replaced.made = true;
    }
    template <class T> void operator()(T& program, const T& wire) const { program = wire; }

private:
    // A run of this many records, of which fewer than one in eight repeat a recent value.
    static constexpr int kRun = 64;

    struct Kept {
        std::string bytes;
        QString text;
        bool made = false;
    };
    struct Recent {
        std::array<Kept, 4> values;
        std::size_t next = 0;
        int looks = 0; // in the current run
        int hits = 0;
        bool unshared = false;
    };
    static void looked(Recent& recent)
    {
        if (++recent.looks < kRun)
            return;
        if (recent.hits * 8 < recent.looks) {
            recent.unshared = true;
            recent.values = {};
        }
        recent.looks = 0;
        recent.hits = 0;
    }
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

// The bytes of each single text field of a wire record, in the order its layout pairs them with the
// program's texts. The texts of a list are then read where they lie in the received array, with no
// wire string made and dropped per text; every other field is decoded as the wire layer does it.
template <class R> class WireTexts {
public:
    using Wire = typename Layout<R>::Wire;

    static const WireTexts& get()
    {
        static const WireTexts texts;
        return texts;
    }
    // False when a program text is paired with anything but a whole text field: such a layout is
    // decoded through wire strings.
    bool direct() const { return m_direct; }

    // A record's other fields, decoded into a wire record whose texts stay empty.
    static Wire withoutTexts(std::span<const std::uint8_t> bytes)
    {
        static const auto fields = Wire::fields();
        Wire wire{};
        std::apply([&](const auto&... f) { (decodeUnlessText(wire, f, bytes), ...); }, fields);
        return wire;
    }

    // The record's program texts from their bytes, the rest from the wire record.
    void into(R& record, const Wire& others, std::span<const std::uint8_t> bytes, FromWireSharing& sharing) const
    {
        sharing.startRecord();
        std::size_t next = 0;
        Layout<R>::pairs(record, others, [&](auto& program, const auto& wire) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(program)>, QString>)
                sharing.take(program, m_spots[next++].of(bytes));
            else
                program = wire;
        });
    }

private:
    struct Spot {
        std::size_t position = 0;
        std::size_t width = 0;
        bool raw = false;
        std::size_t offset = 0; // of the member in a wire record

        // As the wire layer reads it: what the buffer holds of the field, up to its first zero unless raw.
        std::string_view of(std::span<const std::uint8_t> bytes) const
        {
            const std::size_t at = std::min(position, bytes.size());
            const std::size_t n = std::min(width, bytes.size() - at);
            const auto* begin = reinterpret_cast<const char*>(bytes.data() + at);
            const std::string_view field(begin, n);
            return raw ? field : field.substr(0, std::min(field.find('\0'), n));
        }
    };

    template <class M>
    static void decodeUnlessText(Wire& wire, const w::Field<Wire, M>& f, std::span<const std::uint8_t> in)
    {
        if constexpr (!std::is_same_v<M, std::string>)
            w::detail::decodeField(wire, f, in, w::IntOrder::Host);
    }

    WireTexts()
    {
        std::vector<Spot> fields;
        const Wire shape{};
        const auto offsetOf = [&shape](const void* member) {
            return std::size_t(static_cast<const char*>(member) - reinterpret_cast<const char*>(&shape));
        };
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(shape.*f.member)>, std::string>)
                            fields.push_back({ f.position(0), f.width, f.kind == w::FieldKind::RawBytes,
                                offsetOf(&(shape.*f.member)) });
                    }(),
                    ...);
            },
            Wire::fields());
        R probe;
        Layout<R>::pairs(probe, shape, [&](auto& program, const auto& wire) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(program)>, QString>) {
                const auto found = std::find_if(
                    fields.begin(), fields.end(), [&](const Spot& spot) { return spot.offset == offsetOf(&wire); });
                if (found == fields.end() || !std::is_same_v<std::remove_cvref_t<decltype(wire)>, std::string>)
                    m_direct = false;
                else
                    m_spots.push_back(*found);
            }
        });
    }

    std::vector<Spot> m_spots;
    bool m_direct = true;
};

// Below this many records a second thread costs more than it saves.
constexpr std::size_t kRecordsPerDecodeRun = 8192;
constexpr std::size_t kMostDecodeRuns = 4;

// Records from first to last (not included) of a received array into their places in out.
template <class R> void decodeRange(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t last, R* out)
{
    using L = Layout<R>;
    FromWireSharing sharing;
    for (std::size_t i = first; i < last; ++i) {
        const std::span<const std::uint8_t> one = bytes.subspan(i * R::kSize, R::kSize);
        if constexpr (std::is_base_of_v<PairedLayout<R, typename L::Wire>, L>) {
            const WireTexts<R>& texts = WireTexts<R>::get();
            // Straight into its place, which the list made empty.
            if (texts.direct())
                texts.into(out[i], WireTexts<R>::withoutTexts(one), one, sharing);
            else
                out[i] = L::from(w::decode<typename L::Wire>(one, w::IntOrder::Host), sharing);
        } else {
            out[i] = L::from(w::decode<typename L::Wire>(one, w::IntOrder::Host), sharing);
        }
        if constexpr (HasByteFixups<L>)
            L::fromBytes(out[i], one);
    }
}

} // namespace

template <class R> QList<R> decodeRecords(std::span<const std::uint8_t> bytes, std::size_t maxCount)
{
    const std::size_t count = std::min(maxCount, bytes.size() / R::kSize);
    // Advised before the records are made in it: making them is what faults the pages in.
    QList<R> records;
    records.reserve(static_cast<qsizetype>(count));
    platform::adviseHugePages(records.constData(), count * sizeof(R));
    records.resize(static_cast<qsizetype>(count));
    R* out = records.data();
    // A large plan's records are most of its opening's work, and each decodes on its own: a long
    // list is cut into a few runs decoded side by side, while the user waits for the plan anyway.
    // A run shares the texts its own records repeat; a text repeated across runs is held once a run.
    const std::size_t runs = count < kRecordsPerDecodeRun
        ? 1
        : std::min<std::size_t>(
            { count / kRecordsPerDecodeRun, kMostDecodeRuns, std::max(1u, std::thread::hardware_concurrency()) });
    std::vector<std::thread> helpers;
    helpers.reserve(runs - 1);
    std::vector<std::exception_ptr> failures(runs);
    const auto run = [&](std::size_t r) {
        try {
            decodeRange(bytes, count * r / runs, count * (r + 1) / runs, out);
        } catch (...) {
            failures[r] = std::current_exception();
        }
    };
    for (std::size_t r = 1; r < runs; ++r) {
        try {
            helpers.emplace_back(run, r);
        } catch (const std::system_error&) {
            run(r); // no thread to be had: this one decodes the run itself
        }
    }
    run(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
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
