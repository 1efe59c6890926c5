#include "core/model/task_saved_fields.h"

#include "core/text/tagged_text.h"
#include "core/model/task_record.h"
#include "serverapi/wire/task_list_record.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <cmath>
#include <tuple>
#include <type_traits>

namespace dravik {

namespace {

// What a NUL-terminated field of the record keeps of a text: one byte a character, the last byte
// the ending zero. Read off the record's own layout, so the two cannot drift apart.
template <class M> constexpr int textRoom(M ombrix::TaskListRecord::*member)
{
    int room = 0;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if constexpr (std::is_same_v<decltype(field.member), M ombrix::TaskListRecord::*>)
                        if (field.member == member)
                            room = int(field.width) - 1;
                }(),
                ...);
        },
        ombrix::TaskListRecord::fields());
    return room;
}

constexpr int kIdRoom = textRoom(&ombrix::TaskListRecord::owner);
constexpr int kCostRoom = textRoom(&ombrix::TaskListRecord::cost);
constexpr int kNameRoom = textRoom(&ombrix::TaskListRecord::name);
constexpr int kDurationRoom = textRoom(&ombrix::TaskListRecord::actualDuration);
static_assert(kIdRoom > 0 && kCostRoom > 0 && kNameRoom > 0 && kDurationRoom > 0);
// The planned duration's field starts with its unit letter.
constexpr int kPlannedDaysRoom = kDurationRoom - 1;
// The outline levels and priorities a load reads back; any other is read as the first.
constexpr int kLevelsRead = 19;
constexpr int kPrioritiesRead = 9;

std::uint32_t folded(std::size_t hash)
{
    const auto print = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    return print != 0 ? print : 1;
}

template <class T> std::uint32_t printOf(SavedField field, const T& value)
{
    return folded(qHashMulti(std::size_t(0x5a7ed), int(field), value));
}

int readBack(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

QDateTime local(const QDateTime& time)
{
    return time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime();
}

// A planned date comes back as its local day.
qint64 dayOf(const QDateTime& time)
{
    return time.isValid() ? local(time).date().toJulianDay() : 0;
}

// Any other time comes back to the second, as the local clock shows it.
qint64 secondOf(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    const QDateTime t = local(time);
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

std::uint32_t printSavedField(const CTaskRecord& task, SavedField field)
{
    switch (field) {
    case SavedField::TaskNumber:
        // Its decimal text always fits its field.
        return printOf(field, task.m_nTaskNo);
    case SavedField::Summary:
        return printOf(field, task.m_bSummary);
    case SavedField::Level:
        return printOf(field, readBack(task.m_nLevel, kLevelsRead));
    case SavedField::Name:
        return printOf(field, task.m_strName.left(kNameRoom));
    case SavedField::Cost:
        return printOf(field, std::llround(TaggedText::toDouble(task.m_strCost.left(kCostRoom)) * 1000.0));
    case SavedField::Milestone:
        return printOf(field, task.m_bMilestone);
    case SavedField::Priority:
        return printOf(field, readBack(task.m_nPriority, kPrioritiesRead));
    case SavedField::Flag:
        return printOf(field, task.m_bServerFlag);
    case SavedField::PlannedDays:
        return printOf(field,
            (task.m_strPlannedDays.isEmpty() ? QStringLiteral("0") : task.m_strPlannedDays).left(kPlannedDaysRoom));
    case SavedField::PlannedStart:
        return printOf(field, dayOf(task.m_tPlannedStart));
    case SavedField::PlannedEnd:
        return printOf(field, dayOf(task.m_tPlannedEnd));
    case SavedField::Owner:
        return printOf(field, task.m_strOwner.left(kIdRoom));
    case SavedField::Reviewer:
        return printOf(field, task.m_strReviewer.left(kIdRoom));
    case SavedField::ActualDays:
        return printOf(field, task.m_strActualDuration.left(kDurationRoom));
    case SavedField::ActualStart:
        return printOf(field, secondOf(task.m_tActualStart));
    case SavedField::ActualEnd:
        return printOf(field, secondOf(task.m_tActualEnd));
    case SavedField::Reminder:
        return printOf(field, secondOf(task.m_tReminder));
    }
    return 1;
}

SavedFieldPrints printSavedFields(const CTaskRecord& task)
{
    SavedFieldPrints prints{};
    for (std::size_t i = 0; i < kSavedFieldCount; ++i)
        prints[i] = printSavedField(task, static_cast<SavedField>(i));
    return prints;
}

SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldPrints& prints)
{
    SavedFieldSet differing;
    for (std::size_t i = 0; i < kSavedFieldCount; ++i)
        differing[i] = prints[i] == 0 || printSavedField(task, static_cast<SavedField>(i)) != prints[i];
    return differing;
}

} // namespace dravik
