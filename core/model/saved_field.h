#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace dravik {

// The values of a task that a plan save writes into the task's server record, one each.
enum class SavedField {
    TaskNumber,
    Summary,
    Level,
    Name,
    Cost,
    Milestone,
    Priority,
    Flag,
    PlannedDays,
    PlannedStart,
    PlannedEnd,
    Owner,
    Reviewer,
    ActualDays,
    ActualStart,
    ActualEnd,
    Reminder,
};
inline constexpr std::size_t kSavedFieldCount = 17;

using SavedFieldSet = std::bitset<kSavedFieldCount>;

constexpr std::size_t indexOf(SavedField field)
{
    return static_cast<std::size_t>(field);
}

// A task's base: one value per saved field, in the form the server keeps it: a text cut to its
// field, or a number (a flag, a level, a day, a second, a cost in thousandths). The values
// themselves, never a print of them, so two different values always compare different. A field may
// be unknown.
//
// Two things beside: the owner and reviewer are known on their own for a task whose record this
// plan never read or wrote whole (a new task: unknown, none), so that its save tells who this
// session gave it; and the planned start and end exactly as the record held them, or as the user
// last typed them into the task's sheet, which a roll-up never touches: the task's own dates, which
// it takes back when it stops being a summary. Those are kept, never compared.
class SavedFieldValues {
public:
    static constexpr bool isText(SavedField field)
    {
        return field == SavedField::Name || field == SavedField::PlannedDays || field == SavedField::Owner
            || field == SavedField::Reviewer || field == SavedField::ActualDays;
    }
    static constexpr bool knownWithoutRecord(SavedField field)
    {
        return field == SavedField::Owner || field == SavedField::Reviewer;
    }
    static constexpr bool hasExactTime(SavedField field)
    {
        return field == SavedField::PlannedStart || field == SavedField::PlannedEnd;
    }

    bool known(SavedField field) const { return m_known.test(indexOf(field)); }
    // Whether the values of the task's record are known: the plan read or wrote it whole.
    bool recordKnown() const
    {
        for (std::size_t i = 0; i < kSavedFieldCount; ++i)
            if (m_known.test(i) && !knownWithoutRecord(static_cast<SavedField>(i)))
                return true;
        return false;
    }
    // Forgets the record's values: the base's owner and reviewer and the exact dates stay.
    void forgetRecord()
    {
        for (std::size_t i = 0; i < kSavedFieldCount; ++i)
            if (!knownWithoutRecord(static_cast<SavedField>(i)))
                m_known.reset(i);
    }
    // Who the task had before this session changed it, for a task whose record is not known; a task
    // whose record is known keeps its base.
    void setBaseWithoutRecord(SavedField field, const QString& id)
    {
        if (knownWithoutRecord(field) && !recordKnown())
            setText(field, id);
    }
    // A text field's value; empty where it is unknown or a number.
    QString text(SavedField field) const
    {
        return known(field) && isText(field) ? m_texts[textSlot(field)] : QString();
    }
    QDateTime exactTime(SavedField field) const
    {
        return hasExactTime(field) ? m_exactTimes[exactSlot(field)] : QDateTime();
    }
    void setExactTime(SavedField field, const QDateTime& time)
    {
        if (hasExactTime(field))
            m_exactTimes[exactSlot(field)] = time;
    }

    // A number field's value; 0 where it is unknown or a text.
    qint64 number(SavedField field) const { return known(field) && !isText(field) ? m_numbers[indexOf(field)] : 0; }
    void setNumber(SavedField field, qint64 value)
    {
        m_numbers[indexOf(field)] = value;
        m_known.set(indexOf(field));
    }
    void setText(SavedField field, const QString& value)
    {
        m_texts[textSlot(field)] = value;
        m_known.set(indexOf(field));
    }
    // Forgets one value, so that the field counts as changed against anything.
    void forget(SavedField field) { m_known.reset(indexOf(field)); }
    // That field's value as the other holds it (unknown where it is unknown).
    void copyField(SavedField field, const SavedFieldValues& from)
    {
        const std::size_t i = indexOf(field);
        if (isText(field))
            m_texts[textSlot(field)] = from.m_texts[textSlot(field)];
        else
            m_numbers[i] = from.m_numbers[i];
        m_known[i] = from.m_known[i];
    }

    // Whether both know the field and hold the same value there.
    bool same(SavedField field, const SavedFieldValues& other) const
    {
        const std::size_t i = indexOf(field);
        if (!m_known.test(i) || !other.m_known.test(i))
            return false;
        return isText(field) ? m_texts[textSlot(field)] == other.m_texts[textSlot(field)]
                             : m_numbers[i] == other.m_numbers[i];
    }
    // The fields that are not the same in both (unknown ones included).
    SavedFieldSet differing(const SavedFieldValues& other) const
    {
        SavedFieldSet set;
        for (std::size_t i = 0; i < kSavedFieldCount; ++i)
            set[i] = !same(static_cast<SavedField>(i), other);
        return set;
    }

    bool operator==(const SavedFieldValues&) const = default;

private:
    static constexpr std::size_t kTextCount = 5;
    static constexpr std::size_t textSlot(SavedField field)
    {
        switch (field) {
        case SavedField::Name:
            return 0;
        case SavedField::PlannedDays:
            return 1;
        case SavedField::Owner:
            return 2;
        case SavedField::Reviewer:
            return 3;
        default:
            return 4;
        }
    }

    static constexpr std::size_t exactSlot(SavedField field) { return field == SavedField::PlannedStart ? 0 : 1; }

    std::array<qint64, kSavedFieldCount> m_numbers{};
    std::array<QString, kTextCount> m_texts;
    SavedFieldSet m_known;
    std::array<QDateTime, 2> m_exactTimes;
};

} // namespace dravik
