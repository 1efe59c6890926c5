#pragma once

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

// One value per saved field, in the form the server keeps it: a text cut to its field, or a number
// (a flag, a level, a day, a second, a cost in thousandths). The values themselves, never a print
// of them, so two different values always compare different. A field may be unknown.
class SavedFieldValues {
public:
    static constexpr bool isText(SavedField field)
    {
        return field == SavedField::Name || field == SavedField::PlannedDays || field == SavedField::Owner
            || field == SavedField::Reviewer || field == SavedField::ActualDays;
    }

    bool known(SavedField field) const { return m_known.test(indexOf(field)); }
    bool anyKnown() const { return m_known.any(); }
    void clear() { *this = SavedFieldValues{}; }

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

    std::array<qint64, kSavedFieldCount> m_numbers{};
    std::array<QString, kTextCount> m_texts;
    SavedFieldSet m_known;
};

} // namespace dravik
