/*
 * Describes each saved field of a task once, in the table kFields: where it lies in the record,
 * how it is read into a task and written back, which base value stands for it in a comparison, how
 * it is copied between tasks and how it is named to the user. The helpers above the table do the
 * conversions its entries share, and the functions below it look entries up or gather them into
 * sets. Base values are cut and rounded as the record would do it, so that a task just saved and
 * the same task loaded again compare equal. The table's order must be that of SavedField, since
 * look-ups index it directly.
 */
#include "planstore/task_fields.h"

#include "core/model/record_codes.h"
#include "core/model/status_tables.h"
#include "core/model/task_owner.h"
#include "core/model/user_type.h"
#include "core/text/tagged_text.h"
#include "core/text/wire_time.h"
#include "planstore/record_fit.h"
#include "planstore/record_times.h"
#include "serverapi/wire/task_list_record.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <tuple>
#include <type_traits>

namespace dravik {

namespace {

using R = TaskListRecord;

// Field widths of the record, read off the wire layout so the two cannot drift apart.
template <class M> constexpr int widthOf(M ombrix::TaskListRecord::*member)
{
    // Stays 0 when no field of the layout matches, which the static_assert below turns into a
    // build error.
    int width = 0;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // The type is tested at compile time first, because pointers to members of
                    // different types cannot be compared: without it the fold would not compile
                    // for a layout with mixed field types.
                    if constexpr (std::is_same_v<decltype(field.member), M ombrix::TaskListRecord::*>)
                        if (field.member == member)
                            width = int(field.width);
                }(),
                ...);
        },
        ombrix::TaskListRecord::fields());
    return width;
}

// Each width counts one place more than the text that can be kept, which is why the base values
// below cut their texts at width - 1.
constexpr int kNumberWidth = widthOf(&ombrix::TaskListRecord::taskNumber);
constexpr int kIdWidth = widthOf(&ombrix::TaskListRecord::owner);
constexpr int kCostWidth = widthOf(&ombrix::TaskListRecord::cost);
constexpr int kNameWidth = widthOf(&ombrix::TaskListRecord::name);
constexpr int kSummaryWidth = widthOf(&ombrix::TaskListRecord::summary);
constexpr int kDurationWidth = widthOf(&ombrix::TaskListRecord::actualDuration);
// More than 1 leaves room for at least one character. The duration needs more than 2, since its
// unit letter takes a place as well.
static_assert(
    kNumberWidth > 1 && kIdWidth > 1 && kCostWidth > 1 && kNameWidth > 1 && kSummaryWidth > 1 && kDurationWidth > 2);

// A task holds its priority as 0 to 8, and the record holds it as the character '1' to '9'.
constexpr int kPriorities = 9;

// ---- values in a record

template <QString R::*M> RecordValue textIn(const R& r, int)
{
    // The unnamed int is the reminder slot. Every accessor takes it so that all fields fit the
    // same function type, but only the reminder uses it.
    return r.*M;
}
template <QString R::*M> void textInto(R& r, const RecordValue& v, int)
{
    // The value must hold the kind of data that the matching read function gives: std::get throws
    // when a number is handed to a text field or the other way round.
    r.*M = std::get<QString>(v);
}
template <char R::*M> RecordValue codeIn(const R& r, int)
{
    // Through unsigned char, so that a byte above 127 gives the same number on every platform: 200
    // stays 200 where a plain char is signed and would give -56.
    return qint64(static_cast<unsigned char>(r.*M));
}
template <char R::*M> void codeInto(R& r, const RecordValue& v, int)
{
    r.*M = static_cast<char>(std::get<qint64>(v));
}
template <std::int32_t R::*M> RecordValue timeIn(const R& r, int)
{
    return qint64(r.*M);
}
template <std::int32_t R::*M> void timeInto(R& r, const RecordValue& v, int)
{
    // Narrows back to the 32 bits of the record. A value that came from timeIn fits and returns
    // unchanged.
    r.*M = static_cast<std::int32_t>(std::get<qint64>(v));
}
RecordValue reminderIn(const R& r, int slot)
{
    // A slot outside the array reads as 0, which means no reminder. The lower bound matters too:
    // reminderSlotOf gives -1 for a user type without a slot.
    return slot >= 0 && slot < int(r.reminderTimes.size()) ? qint64(r.reminderTimes[std::size_t(slot)]) : qint64(0);
}
void reminderInto(R& r, const RecordValue& v, int slot)
{
    // Writing to a slot that does not exist changes nothing.
    if (slot >= 0 && slot < int(r.reminderTimes.size()))
        r.reminderTimes[std::size_t(slot)] = static_cast<std::int32_t>(std::get<qint64>(v));
}

// ---- record to task

// A cost in the form every save writes ("%.3f", digits only, no sign) reads back and writes again as
// the same text while it has at most fifteen digits, so it is taken as the record holds it.
bool isWrittenMoney(QStringView text)
{
    // Where the point must stand with three decimals behind it: "12.500" has six characters, so
    // its point is at index 2.
    const qsizetype point = text.size() - 4;
    // The lower bound comes first and keeps texts shorter than five characters from being indexed.
    // Twelve digits before the point and three behind it make the fifteen. A leading zero is
    // accepted only when it stands alone: "0.500" passes, "00.500" does not.
    if (point < 1 || point > 12 || text[point] != u'.' || (text[0] == u'0' && point > 1))
        return false;
    // Also turns away a sign, a blank or a second point, as everything but the one point has to be
    // a digit from 0 to 9.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i != point && (text[i] < u'0' || text[i] > u'9'))
            return false;
    return true;
}

// A cost in thousandths, as the base keeps it. A cost in the written form is its digits without the
// point, which is what reading it as a number and rounding its thousandths gives while it has at most
// fifteen digits; a plan's every cost is read so when a load fills the bases.
qint64 thousandthsOf(QStringView cost)
{
    if (isWrittenMoney(cost)) {
        // "12.500" gives 12500 without going through a double. Fifteen digits are far below the
        // limit of qint64, so the sum cannot overflow.
        qint64 digits = 0;
        for (const QChar c : cost)
            if (c != u'.')
                digits = digits * 10 + (c.unicode() - u'0');
        return digits;
    }
    // Any other form is read as a number first, so "12.5" gives 12500 as well and equals "12.500"
    // in a comparison.
    return std::llround(TaggedText::toDouble(cost) * 1000.0);
}

// ---- task to record

QString plannedDays(const CTaskRecord& t)
{
    // A task without a duration is saved as "0". The base value uses this function too, so an
    // empty duration and "0" do not count as a difference.
    return t.m_strPlannedDays.isEmpty() ? QStringLiteral("0") : t.m_strPlannedDays;
}

// ---- base values: as the server keeps them, and a load reads them back

int readBack(int index, int count)
{
    // An index out of range counts as the first entry, so with a count of 9 both -1 and 9 give 0.
    return index >= 0 && index < count ? index : 0;
}

QDateTime local(const QDateTime& time)
{
    // Only a time in another time specification is converted; a local one is returned as it is.
    return time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime();
}

// A planned date comes back as the day a load reads it as.
qint64 dayOf(const QDateTime& time)
{
    // 0 stands for no date. It cannot be mistaken for a planned day, as Julian day 0 lies
    // thousands of years before our era.
    return time.isValid() ? WireTime::dayOf(time).toJulianDay() : 0;
}

// Any other time comes back to the second, as the local clock shows it.
qint64 secondOf(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    // Converted before it is taken apart, so that the same instant held in UTC and in local time
    // gives one number.
    const QDateTime t = local(time);
    // Days times 86400 plus the seconds of the day, with milliseconds dropped: 1 January 1970 at
    // 01:00:00.900 is 2440588 * 86400 + 3600 = 210866806800. The number follows the clock on the
    // wall and is no count of seconds since 1970, so compare it only with others made here.
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

// ---- the question

QString dateText(const TaskField& self, const QDateTime& date, const QString& format)
{
    const QString what = QString::fromLatin1(self.name);
    if (!date.isValid())
        return QStringLiteral("no %1").arg(what);
    // The C locale keeps month names in English whatever the user's system is set to. Both texts
    // are filled in by one arg() call, so neither is searched for placeholders.
    return QStringLiteral("%1 %2").arg(what, QLocale::c().toString(date, format));
}

// A stored date as the day the plan's date rule reads it.
QString dayText(const TaskField& self, const QDateTime& date)
{
    const QString what = QString::fromLatin1(self.name);
    if (!date.isValid())
        return QStringLiteral("no %1").arg(what);
    // The day comes from WireTime::dayOf, the rule the base value uses too, so the day shown for a
    // planned date is the day that was compared.
    return QStringLiteral("%1 %2").arg(
        what, QLocale::c().toString(WireTime::dayOf(date), QStringLiteral("dd MMM yyyy")));
}

QString named(const TaskField& self, const QString& value)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(self.name), value);
}

// An owner or reviewer, or none.
QString whoText(const TaskField& self, const QString& id)
{
    // Gives "no owner" or "owner" followed by the id, with the field's own name from the table.
    return id.isEmpty() ? QStringLiteral("no %1").arg(QString::fromLatin1(self.name)) : named(self, id);
}

using K = TaskFieldKind;
using C = TaskFieldChange;
using F = TaskFieldSet;
using P = TaskFieldPaste;

// In the order of SavedField. Every entry fills every member: a new field is described here whole,
// or the build and the table test stop.
constexpr std::array<TaskField, kSavedFieldCount> kFields{ {
    { SavedField::TaskNumber, "task number", 4, kNumberWidth, K::Place, false, C::Record, 0u, P::Placed, nullptr,
        nullptr, textIn<&R::taskNumber>, textInto<&R::taskNumber>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_nTaskNo = t.m_nRow = TaggedText::toInt(r.taskNumber); },
        [](R& r, const CTaskRecord& t) { r.taskNumber = RecordFit::text(QString::number(t.m_nTaskNo), kNumberWidth); },
        // Its decimal text always fits its field.
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::TaskNumber, t.m_nTaskNo); },
        // The merged outline numbers the tasks.
        [](CTaskRecord&, const CTaskRecord&) {},
        [](const TaskField& f, const CTaskRecord& t) { return named(f, QString::number(t.m_nTaskNo)); } },
    { SavedField::Summary, "summary", 215, kSummaryWidth, K::Place, false, C::Record, 0u, P::Placed, nullptr, nullptr,
        textIn<&R::summary>, textInto<&R::summary>,
        // Whether it is a summary is the outline's: the next record lying deeper, as a load finds it.
        [](CTaskRecord&, const R&, RecordReading&) {},
        [](R& r, const CTaskRecord& t) {
            // The record holds a word or nothing, while the base value holds 1 or 0.
            r.summary = RecordFit::text(t.m_bSummary ? QStringLiteral("summary") : QString(), kSummaryWidth);
        },
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::Summary, t.m_bSummary ? 1 : 0); },
        [](CTaskRecord&, const CTaskRecord&) {},
        [](const TaskField&, const CTaskRecord& t) {
            return t.m_bSummary ? QStringLiteral("a summary") : QStringLiteral("not a summary");
        } },
    { SavedField::Level, "level", 107, 1, K::Place, false, C::Record, 0u, P::Placed, nullptr, nullptr,
        codeIn<&R::outlineLevel>, codeInto<&R::outlineLevel>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_nLevel = record_codes::levelOf(r.outlineLevel); },
        [](R& r, const CTaskRecord& t) { r.outlineLevel = record_codes::levelByte(t.m_nLevel); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // The level goes through its record byte and back, so the base is what a load would
            // find even for a level that the byte cannot hold as it is.
            v.setNumber(SavedField::Level, record_codes::levelOf(record_codes::levelByte(t.m_nLevel)));
        },
        [](CTaskRecord&, const CTaskRecord&) {},
        [](const TaskField& f, const CTaskRecord& t) { return named(f, QString::number(t.m_nLevel)); } },
    { SavedField::Name, "name", 110, kNameWidth, K::Value, false, C::Record, unsigned(F::CodePageChecked), P::Copied,
        &CTaskRecord::m_strName, "Task Name", textIn<&R::name>, textInto<&R::name>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_strName = r.name; },
        [](R& r, const CTaskRecord& t) { r.name = RecordFit::text(t.m_strName, kNameWidth); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // Two names that differ only behind the end of the field count as equal, since the
            // record could not hold that difference.
            v.setText(SavedField::Name, t.m_strName.left(kNameWidth - 1));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_strName = from.m_strName; },
        [](const TaskField&, const CTaskRecord& t) { return QStringLiteral("\"%1\"").arg(t.m_strName); } },
    { SavedField::Cost, "cost", 84, kCostWidth, K::Value, true, C::Record, unsigned(F::DroppedBySummary), P::AsNew,
        nullptr, nullptr, textIn<&R::cost>, textInto<&R::cost>,
        // Read and written in the C form: a decimal-comma locale would turn "12.5" into 12.
        [](CTaskRecord& t, const R& r, RecordReading&) {
            // A cost already in the written form is taken over without a conversion; any other is
            // brought into that form, so the task holds one spelling of a cost.
            t.m_strCost = isWrittenMoney(r.cost) ? r.cost : TaggedText::money(TaggedText::toDouble(r.cost));
        },
        [](R& r, const CTaskRecord& t) { r.cost = RecordFit::text(t.m_strCost, kCostWidth); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // Cut to the field first and converted then, so the number belongs to the text that
            // the record can hold. Comparing thousandths makes different spellings of one amount
            // equal.
            v.setNumber(SavedField::Cost, thousandthsOf(QStringView(t.m_strCost).left(kCostWidth - 1)));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_strCost = from.m_strCost; },
        [](const TaskField& f, const CTaskRecord& t) { return named(f, t.m_strCost); } },
    { SavedField::Milestone, "milestone", 104, 1, K::Value, false, C::Record, 0u, P::Copied, nullptr, nullptr,
        codeIn<&R::milestone>, codeInto<&R::milestone>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_bMilestone = r.milestone == '1'; },
        [](R& r, const CTaskRecord& t) { r.milestone = t.m_bMilestone ? '1' : '2'; },
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::Milestone, t.m_bMilestone ? 1 : 0); },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_bMilestone = from.m_bMilestone; },
        [](const TaskField&, const CTaskRecord& t) {
            return t.m_bMilestone ? QStringLiteral("a milestone") : QStringLiteral("not a milestone");
        } },
    { SavedField::Priority, "priority", 105, 1, K::Value, false, C::Record, 0u, P::AsNew, nullptr, nullptr,
        codeIn<&R::priority>, codeInto<&R::priority>,
        [](CTaskRecord& t, const R& r, RecordReading&) {
            // Passing the number of priorities lets the code be checked against the range the task
            // may hold.
            t.m_nPriority = record_codes::codedIndex(r.priority, kPriorities);
        },
        [](R& r, const CTaskRecord& t) { r.priority = static_cast<char>('1' + t.m_nPriority); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // Brought into range like a loaded priority, so that an index outside 0 to 8 counts as
            // 0 in a comparison.
            v.setNumber(SavedField::Priority, readBack(t.m_nPriority, kPriorities));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_nPriority = from.m_nPriority; },
        [](const TaskField& f, const CTaskRecord& t) { return named(f, statusTables().priorityName(t.m_nPriority)); } },
    { SavedField::Flag, "flag", 109, 1, K::PlanOwn, false, C::Record, 0u, P::AsNew, nullptr, nullptr, codeIn<&R::flags>,
        codeInto<&R::flags>,
        // Not read back: a task starts with it clear.
        [](CTaskRecord&, const R&, RecordReading&) {},
        [](R& r, const CTaskRecord& t) { r.flags = t.m_bServerFlag ? '1' : '2'; },
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::Flag, t.m_bServerFlag ? 1 : 0); },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_bServerFlag = from.m_bServerFlag; },
        [](const TaskField& f, const CTaskRecord& t) {
            return t.m_bServerFlag ? named(f, QStringLiteral("set")) : named(f, QStringLiteral("clear"));
        } },
    { SavedField::PlannedDays, "duration", 268, kDurationWidth, K::Value, true, C::Record,
        F::Schedule | F::DroppedBySummary, P::Copied, nullptr, nullptr, textIn<&R::plannedDuration>,
        textInto<&R::plannedDuration>,
        // The field starts with its unit letter "D".
        [](CTaskRecord& t, const R& r, RecordReading& in) {
            // The reading state outlives the record: when the next task has the same duration, the
            // text cut out last time is shared instead of being made again. Field and days have to
            // change together, or a task would get the duration of an earlier one.
            if (r.plannedDuration != in.durationField) {
                in.durationField = r.plannedDuration;
                in.durationDays = r.plannedDuration.mid(1);
            }
            // For a field of "D5" the task holds "5".
            t.m_strPlannedDays = in.durationDays;
        },
        [](R& r, const CTaskRecord& t) {
            // Puts back the unit letter that reading takes off; an empty duration is written as
            // "D0".
            r.plannedDuration = RecordFit::text(QLatin1Char('D') + plannedDays(t), kDurationWidth);
        },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // Two less than the width, where other texts take one less, because the unit letter
            // uses up a place of the field.
            v.setText(SavedField::PlannedDays, plannedDays(t).left(kDurationWidth - 2));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_strPlannedDays = from.m_strPlannedDays; },
        [](const TaskField& f, const CTaskRecord& t) { return named(f, t.m_strPlannedDays); } },
    { SavedField::PlannedStart, "start", 296, 4, K::Value, true, C::Record,
        F::PlannedDates | F::Schedule | F::DroppedBySummary, P::Copied, nullptr, nullptr, timeIn<&R::plannedStart>,
        timeInto<&R::plannedStart>,
        [](CTaskRecord& t, const R& r, RecordReading& in) {
            // The task itself works with the day.
            t.m_tPlannedStart = in.times.plannedDay(r.plannedStart);
            // The time exactly as the record has it is kept beside the day, because the hour could
            // not be recovered from the day alone. The planned end is handled the same way.
            t.m_baseFields.setExactTime(SavedField::PlannedStart, in.times.timeOf(r.plannedStart));
        },
        [](R& r, const CTaskRecord& t) { r.plannedStart = RecordFit::day(t.m_tPlannedStart); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // Compared by day, so a different hour on the same day is no change to the plan.
            v.setNumber(SavedField::PlannedStart, dayOf(t.m_tPlannedStart));
        },
        [](CTaskRecord& t, const CTaskRecord& from) {
            t.m_tPlannedStart = from.m_tPlannedStart;
            // The exact time has to move with the date. Otherwise the task would have a new day
            // beside the exact time of its old one.
            t.m_baseFields.setExactTime(
                SavedField::PlannedStart, from.m_baseFields.exactTime(SavedField::PlannedStart));
        },
        [](const TaskField& f, const CTaskRecord& t) { return dayText(f, t.m_tPlannedStart); } },
    { SavedField::PlannedEnd, "end", 300, 4, K::Value, true, C::Record,
        F::PlannedDates | F::Schedule | F::DroppedBySummary, P::Copied, nullptr, nullptr, timeIn<&R::plannedEnd>,
        timeInto<&R::plannedEnd>,
        [](CTaskRecord& t, const R& r, RecordReading& in) {
            t.m_tPlannedEnd = in.times.plannedDay(r.plannedEnd);
            t.m_baseFields.setExactTime(SavedField::PlannedEnd, in.times.timeOf(r.plannedEnd));
        },
        [](R& r, const CTaskRecord& t) { r.plannedEnd = RecordFit::day(t.m_tPlannedEnd); },
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::PlannedEnd, dayOf(t.m_tPlannedEnd)); },
        [](CTaskRecord& t, const CTaskRecord& from) {
            t.m_tPlannedEnd = from.m_tPlannedEnd;
            // As for the start: day and exact time are copied together or they would contradict
            // each other.
            t.m_baseFields.setExactTime(SavedField::PlannedEnd, from.m_baseFields.exactTime(SavedField::PlannedEnd));
        },
        [](const TaskField& f, const CTaskRecord& t) { return dayText(f, t.m_tPlannedEnd); } },
    { SavedField::Owner, "owner", 44, kIdWidth, K::Value, false, C::Owner, F::DroppedBySummary | F::CodePageChecked,
        P::AsNew, &CTaskRecord::m_strOwner, "Owner", textIn<&R::owner>, textInto<&R::owner>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_strOwner = r.owner; },
        [](R& r, const CTaskRecord& t) { r.owner = RecordFit::text(t.m_strOwner, kIdWidth); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            v.setText(SavedField::Owner, t.m_strOwner.left(kIdWidth - 1));
        },
        [](CTaskRecord& t, const CTaskRecord& from) {
            t.m_strOwner = from.m_strOwner;
            // Has to come after the owner is set, as it passes the task's new owner on to the
            // task's own assignments.
            ownedBy(t.m_assignments, t.m_strOwner);
        },
        [](const TaskField& f, const CTaskRecord& t) { return whoText(f, t.m_strOwner); } },
    { SavedField::Reviewer, "reviewer", 64, kIdWidth, K::Value, false, C::Reviewer, unsigned(F::CodePageChecked),
        P::AsNew, &CTaskRecord::m_strReviewer, "Reviewer", textIn<&R::reviewer>, textInto<&R::reviewer>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_strReviewer = r.reviewer; },
        [](R& r, const CTaskRecord& t) { r.reviewer = RecordFit::text(t.m_strReviewer, kIdWidth); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            v.setText(SavedField::Reviewer, t.m_strReviewer.left(kIdWidth - 1));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_strReviewer = from.m_strReviewer; },
        [](const TaskField& f, const CTaskRecord& t) { return whoText(f, t.m_strReviewer); } },
    { SavedField::ActualDays, "actual duration", 248, kDurationWidth, K::Tracked, false, C::None, 0u, P::Copied,
        nullptr, nullptr, textIn<&R::actualDuration>, textInto<&R::actualDuration>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_strActualDuration = r.actualDuration; },
        [](R& r, const CTaskRecord& t) { r.actualDuration = RecordFit::text(t.m_strActualDuration, kDurationWidth); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // The actual duration is kept as the whole text of the field, with no unit letter
            // taken off, so only one place is given up here.
            v.setText(SavedField::ActualDays, t.m_strActualDuration.left(kDurationWidth - 1));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_strActualDuration = from.m_strActualDuration; },
        [](const TaskField& f, const CTaskRecord& t) { return named(f, t.m_strActualDuration); } },
    { SavedField::ActualStart, "actual start", 288, 4, K::Tracked, false, C::None, 0u, P::Copied, nullptr, nullptr,
        timeIn<&R::actualStart>, timeInto<&R::actualStart>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_tActualStart = WireTime::instantOf(r.actualStart); },
        [](R& r, const CTaskRecord& t) { r.actualStart = RecordFit::time(t.m_tActualStart); },
        [](const CTaskRecord& t, SavedFieldValues& v) {
            // To the second, unlike the planned dates: two actual starts an hour apart on the same
            // day are different values.
            v.setNumber(SavedField::ActualStart, secondOf(t.m_tActualStart));
        },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_tActualStart = from.m_tActualStart; },
        [](const TaskField& f, const CTaskRecord& t) { return dayText(f, t.m_tActualStart); } },
    { SavedField::ActualEnd, "actual end", 292, 4, K::Tracked, false, C::None, 0u, P::Copied, nullptr, nullptr,
        timeIn<&R::actualEnd>, timeInto<&R::actualEnd>,
        [](CTaskRecord& t, const R& r, RecordReading&) { t.m_tActualEnd = WireTime::instantOf(r.actualEnd); },
        [](R& r, const CTaskRecord& t) { r.actualEnd = RecordFit::time(t.m_tActualEnd); },
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::ActualEnd, secondOf(t.m_tActualEnd)); },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_tActualEnd = from.m_tActualEnd; },
        [](const TaskField& f, const CTaskRecord& t) { return dayText(f, t.m_tActualEnd); } },
    // Five reminders, one per kind of user: each user reads the slot of their type; the plan writes
    // the user's own into the last one, and the server's SetReminder puts it into the user's slot.
    { SavedField::Reminder, "reminder", 244, 4, K::Value, false, C::Reminder, 0u, P::AsNew, nullptr, nullptr,
        reminderIn, reminderInto,
        // A negative time reads as none.
        [](CTaskRecord& t, const R& r, RecordReading& in) {
            // Read through reminderIn for its range check, so a user type without a slot gets 0
            // here and no access outside the array.
            const qint64 seconds = std::get<qint64>(reminderIn(r, in.reminderSlot));
            // 0 is treated like a negative time: the task gets an invalid QDateTime, which is
            // written and compared as no reminder.
            t.m_tReminder = seconds > 0 ? in.times.timeOf(static_cast<std::int32_t>(seconds)) : QDateTime();
        },
        [](R& r, const CTaskRecord& t) { r.reminderTimes[kPackedReminderSlot] = RecordFit::time(t.m_tReminder); },
        [](const CTaskRecord& t, SavedFieldValues& v) { v.setNumber(SavedField::Reminder, secondOf(t.m_tReminder)); },
        [](CTaskRecord& t, const CTaskRecord& from) { t.m_tReminder = from.m_tReminder; },
        [](const TaskField& f, const CTaskRecord& t) {
            // The only date shown with its hour and minute, since a reminder is set for a time and
            // not just for a day.
            return dateText(f, t.m_tReminder, QStringLiteral("dd MMM yyyy hh:mm"));
        } },
} };

// Run by the compiler through the static_assert below: an entry out of place would make taskField
// return the description of another field without any sign of it.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (indexOf(kFields[i].field) != i)
            return false;
    return true;
}
static_assert(inEnumOrder(), "one entry per saved field, in the order of SavedField");

} // namespace

std::span<const TaskField> taskFields()
{
    // The span points into a constant table that lives as long as the program, so callers may keep
    // it and the references into it.
    return kFields;
}

const TaskField& taskField(SavedField field)
{
    // No search and no range check: this relies on the order proved above and on a field that is
    // really one of SavedField.
    return kFields[indexOf(field)];
}

SavedFieldSet taskFieldsOf(TaskFieldKind kind)
{
    SavedFieldSet set;
    // Each field has exactly one kind, so the sets of two different kinds never overlap.
    for (const TaskField& f : kFields)
        set[indexOf(f.field)] = f.kind == kind;
    return set;
}

SavedFieldSet rolledUpTaskFields()
{
    SavedFieldSet set;
    // Cost, duration, planned start and planned end are the fields marked so in the table.
    for (const TaskField& f : kFields)
        set[indexOf(f.field)] = f.rolledUp;
    return set;
}

SavedFieldSet taskFieldsIn(TaskFieldSet set)
{
    SavedFieldSet fields;
    // One shared bit is enough. The planned start carries PlannedDates, Schedule and
    // DroppedBySummary, so it is found under each of the three, while a field with 0u is found
    // under none.
    for (const TaskField& f : kFields)
        fields[indexOf(f.field)] = (f.sets & unsigned(set)) != 0;
    return fields;
}

int reminderSlotOf(int userRole)
{
    // A team member's reminder is kept beside the manager's and the leader's.
    switch (userTypeOf(userRole)) {
    // The numbers returned are positions in the record's reminderTimes, counted from 0.
    case UserType::ProjectManager:
        return 4;
    case UserType::ProjectLeader:
        return 3;
    case UserType::TeamMember:
        return 1;
    default:
        // No slot for other user types. reminderIn and reminderInto accept -1: the first gives 0
        // and the second writes nothing. Code that indexes the array itself has to check for it.
        return -1;
    }
}

} // namespace dravik
