/*
 * Checks, byte for byte, the 308-byte record that a task is packed into for a change, a new task
 * and a submission. The expected record starts as zeros; the bytes of the base task are laid on it
 * at fixed offsets, then those a case lists. A case therefore states only its edit and the bytes
 * that differ, and a stray byte anywhere else still fails. A separate test checks how a text is
 * cut to its field.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "planstore/task_record_packer.h"
#include "serverapi/wire/bytes.h"

namespace {

using dravik::CTaskRecord;
using dravik::PackVariant;
using dravik::TaskRecordPacker;

// Bytes at an offset; everything not listed must be zero.
struct Bytes {
    int offset;
    QByteArray bytes;
};

// Uses storeHost32 so that the expected bytes carry no assumption of their own about byte order.
QByteArray i32(qint32 v)
{
    QByteArray b(4, '\0');
    ombrix::storeHost32(reinterpret_cast<std::uint8_t*>(b.data()), v);
    return b;
}

// Gives the characters without their NUL; the zeros already in the expected record end the text.
QByteArray txt(const char* s)
{
    return QByteArray(s);
}

// Takes a byte value, so one('1') and one(1) differ. The submit cases use the second form, because
// that variant writes small numbers where the others write digits.
QByteArray one(char c)
{
    return QByteArray(1, c);
}

// A fixed time is handed to pack as the current one, so the creation time of a new task can be
// compared. kEnd lies 432000 seconds, or five days, after kStart.
constexpr qint32 kNow = 1700000000;
constexpr qint32 kStart = 1699920000;
constexpr qint32 kEnd = 1700352000;

CTaskRecord baseTask()
{
    CTaskRecord t;
    t.m_nReportNo = 100012;
    t.m_nTaskNo = 7;
    t.m_tServerDate1 = QDateTime::fromSecsSinceEpoch(500);
    t.m_tServerDate2 = QDateTime::fromSecsSinceEpoch(600); // never written
    t.m_strOwner = QStringLiteral("ann");
    t.m_strReviewer = QStringLiteral("rev");
    t.m_strCost = QStringLiteral("12.500");
    t.m_bMilestone = true;
    t.m_nPriority = 2;
    t.m_nStatus = 5;
    t.m_nLevel = 3;
    t.m_nReviewStatus = 1;
    t.m_strName = QStringLiteral("Design");
    t.m_tReminder = QDateTime::fromSecsSinceEpoch(1000);
    t.m_strActualDuration = QStringLiteral("2");
    t.m_strPlannedDays = QStringLiteral("5");
    t.m_tActualStart = QDateTime::fromSecsSinceEpoch(kStart + 86400);
    t.m_tPlannedStart = QDateTime::fromSecsSinceEpoch(kStart);
    t.m_tPlannedEnd = QDateTime::fromSecsSinceEpoch(kEnd);
    t.m_bHasAttachments = true; // the plan never sends the attachment flag
    return t;
}

// The fields of baseTask packed as "modify"; the cases overlay what differs.
std::vector<Bytes> baseBytes()
{
    // The single characters at 105 to 108 are each one above the task's value: priority 2 gives
    // '3', status 5 gives '6', level 3 gives '4' and review status 1 gives '2'.
    return {
        { 0, i32(100012) },
        { 4, txt("7") },
        { 19, txt("usr") },
        { 40, i32(500) },
        { 44, txt("ann") },
        { 64, txt("rev") },
        { 84, txt("12.500") },
        { 104, one('1') },
        { 105, one('3') },
        { 106, one('6') },
        { 107, one('4') },
        { 108, one('2') },
        { 109, one('2') },
        { 110, txt("Design") },
        { 244, i32(1000) },
        { 248, txt("2") },
        { 268, txt("D5") },
        { 288, i32(kStart + 86400) },
        { 296, i32(kStart) },
        { 300, i32(kEnd) },
    };
}

struct PackCase {
    const char* name;
    PackVariant variant;
    // May be empty, in which case the base task is packed as it is.
    std::function<void(CTaskRecord&)> change;
    std::vector<Bytes> overlay; // on top of baseBytes
};

// Names the case in test listings instead of dumping its bytes, which hold pointers that differ per build.
void PrintTo(const PackCase& c, std::ostream* os)
{
    *os << c.name;
}

// Lays the pieces down in order, so where an overlay and the base share an offset the overlay
// wins. Each replacement is as long as what it covers, so the size stays at 308.
QByteArray expected(const PackCase& c)
{
    QByteArray out(308, '\0');
    std::vector<Bytes> all = baseBytes();
    all.insert(all.end(), c.overlay.begin(), c.overlay.end());
    for (const Bytes& b : all) {
        // Each text field is written whole: a shorter text clears what the base put there.
        out.replace(b.offset, b.bytes.size(), b.bytes);
        // Only the name at 110 is cleared to its full 90 bytes: "Design" leaves 84 to zero. The
        // overlays for other texts are at least as long as the base text beneath them; a shorter
        // one would have to bring its own zeros.
        if (b.offset == 110 && b.bytes.size() < 90)
            out.replace(110 + b.bytes.size(), 90 - b.bytes.size(), QByteArray(90 - b.bytes.size(), '\0'));
    }
    return out;
}

class TaskRecordPack : public testing::TestWithParam<PackCase> { };

TEST_P(TaskRecordPack, BytesOfTheRecord)
{
    const PackCase& c = GetParam();
    CTaskRecord task = baseTask();
    // Calling an empty std::function throws, so cases without an edit are skipped here.
    if (c.change)
        c.change(task);
    const dravik::TaskListRecord record
        = TaskRecordPacker::pack(task, c.variant, QStringLiteral("usr"), QDateTime::fromSecsSinceEpoch(kNow));
    const ombrix::Bytes bytes = dravik::encodeRecord(record);
    const QByteArray actual(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // Hex keeps a mismatch readable despite the zero bytes: the byte at offset n is found at
    // character 2n, so the name at 110 starts at character 220.
    EXPECT_EQ(actual.toHex().toStdString(), expected(c).toHex().toStdString());
}

const QString k120 = QString(120, QLatin1Char('n'));

INSTANTIATE_TEST_SUITE_P(Variants, TaskRecordPack,
    testing::Values(PackCase{ "Modify", PackVariant::Modify, {}, {} },
        PackCase{
            "New", PackVariant::New, {}, { { 0, i32(1) }, { 36, i32(kNow) }, { 109, one('3') }, { 304, one('n') } } },
        PackCase{ "NewWithFlag", PackVariant::New, [](CTaskRecord& t) { t.m_bServerFlag = true; },
            { { 0, i32(1) }, { 36, i32(kNow) }, { 109, one('1') }, { 304, one('n') } } },
        PackCase{ "Submit", PackVariant::Submit, {}, { { 104, one(1) }, { 107, one(4) }, { 109, one(2) } } },
        PackCase{ "SubmitPlainTaskWithFlag", PackVariant::Submit,
            [](CTaskRecord& t) {
                // With the milestone off, the byte at 104 goes from 1 to 2, and with the flag on,
                // the one at 109 goes from 2 to 1.
                t.m_bMilestone = false;
                t.m_bServerFlag = true;
            },
            { { 104, one(2) }, { 107, one(4) }, { 109, one(1) } } },
        PackCase{ "SummaryKeepsItsOwner", PackVariant::Modify, [](CTaskRecord& t) { t.m_bSummary = true; },
            { { 215, txt("summary") } } },
        PackCase{ "EmptyDurationIsD0AndLevel18IsC", PackVariant::Modify,
            [](CTaskRecord& t) {
                // The level is written as the character that many places after '1', so 18 gives
                // 'C', which is 0x31 + 18 = 0x43. A level out of range falls back to '1'.
                t.m_strPlannedDays.clear();
                t.m_nLevel = 18;
            },
            { { 268, txt("D0") }, { 107, one('C') } } },
        PackCase{ "LevelOutOfRangeIsTop", PackVariant::Modify, [](CTaskRecord& t) { t.m_nLevel = 25; },
            { { 107, one('1') } } },
        PackCase{ "NewTaskWithoutNumber", PackVariant::Modify,
            [](CTaskRecord& t) {
                // A changed task keeps its report number even at -1, while the new variant writes
                // 1 in its place. Dates that are not valid become 0.
                t.m_nReportNo = -1;
                t.m_tReminder = QDateTime();
                t.m_tServerDate1 = QDateTime();
            },
            { { 0, i32(-1) }, { 244, i32(0) }, { 40, i32(0) } } },
        // Long texts are cut so that the NUL still fits and the next field stays whole.
        PackCase{ "LongTextsKeepTheirNul", PackVariant::Modify,
            [](CTaskRecord& t) {
                // The name keeps 89 characters, the two ids 14, and the cost and both durations
                // 19. The leading D counts towards the 19, so only 18 digits of the planned days
                // remain.
                t.m_strName = k120;
                t.m_strOwner = QStringLiteral("owner-with-20-chars");
                t.m_strReviewer = QStringLiteral("reviewer-long-id");
                t.m_strCost = QStringLiteral("1234567890.123456789012");
                t.m_strPlannedDays = QStringLiteral("123456789012345678901234");
                t.m_strActualDuration = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
            },
            { { 110, QByteArray(89, 'n') }, { 44, txt("owner-with-20-") }, { 64, txt("reviewer-long-") },
                { 84, txt("1234567890.12345678") }, { 268, txt("D123456789012345678") },
                { 248, txt("abcdefghijklmnopqrs") } } }),
    [](const testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

TEST(TaskRecordFit, NeverSplitsASurrogatePair)
{
    // A field of 15 leaves 14 units beside the NUL. The 14th would be the first half of the emoji,
    // so the cut moves back to 13.
    const QString text = QString(13, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80"); // 15 code units
    EXPECT_EQ(TaskRecordPacker::fitField(text, 15), QString(13, QLatin1Char('a')));
    EXPECT_EQ(TaskRecordPacker::fitField(QStringLiteral("abc"), 15), QStringLiteral("abc"));
}

} // namespace
