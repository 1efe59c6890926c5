#include "planstore/task_saved_fields.h"

#include "core/text/tagged_text.h"
#include "core/model/task_record.h"
#include "serverapi/wire/task_list_record.h"

#include <QDateTime>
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

void readSavedField(const CTaskRecord& task, SavedField field, SavedFieldValues& into)
{
    switch (field) {
    case SavedField::TaskNumber:
        // Its decimal text always fits its field.
        into.setNumber(field, task.m_nTaskNo);
        return;
    case SavedField::Summary:
        into.setNumber(field, task.m_bSummary ? 1 : 0);
        return;
    case SavedField::Level:
        into.setNumber(field, readBack(task.m_nLevel, kLevelsRead));
        return;
    case SavedField::Name:
        into.setText(field, task.m_strName.left(kNameRoom));
        return;
    case SavedField::Cost:
        into.setNumber(field, std::llround(TaggedText::toDouble(task.m_strCost.left(kCostRoom)) * 1000.0));
        return;
    case SavedField::Milestone:
        into.setNumber(field, task.m_bMilestone ? 1 : 0);
        return;
    case SavedField::Priority:
        into.setNumber(field, readBack(task.m_nPriority, kPrioritiesRead));
        return;
    case SavedField::Flag:
        into.setNumber(field, task.m_bServerFlag ? 1 : 0);
        return;
    case SavedField::PlannedDays:
        into.setText(field,
            (task.m_strPlannedDays.isEmpty() ? QStringLiteral("0") : task.m_strPlannedDays).left(kPlannedDaysRoom));
        return;
    case SavedField::PlannedStart:
        into.setNumber(field, dayOf(task.m_tPlannedStart));
        return;
    case SavedField::PlannedEnd:
        into.setNumber(field, dayOf(task.m_tPlannedEnd));
        return;
    case SavedField::Owner:
        into.setText(field, task.m_strOwner.left(kIdRoom));
        return;
    case SavedField::Reviewer:
        into.setText(field, task.m_strReviewer.left(kIdRoom));
        return;
    case SavedField::ActualDays:
        into.setText(field, task.m_strActualDuration.left(kDurationRoom));
        return;
    case SavedField::ActualStart:
        into.setNumber(field, secondOf(task.m_tActualStart));
        return;
    case SavedField::ActualEnd:
        into.setNumber(field, secondOf(task.m_tActualEnd));
        return;
    case SavedField::Reminder:
        into.setNumber(field, secondOf(task.m_tReminder));
        return;
    }
}

SavedFieldValues savedValuesOf(const CTaskRecord& task)
{
    SavedFieldValues values;
    for (std::size_t i = 0; i < kSavedFieldCount; ++i)
        readSavedField(task, static_cast<SavedField>(i), values);
    return values;
}

SavedFieldSet fieldsDifferingFrom(const CTaskRecord& task, const SavedFieldValues& values)
{
    return savedValuesOf(task).differing(values);
}

} // namespace dravik
