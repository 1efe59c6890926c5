#pragma once

#include "core/model/saved_field.h"
#include "core/model/task_record.h"
#include "core/server/server_records.h"

#include <QString>

#include <cstdint>
#include <span>
#include <variant>

namespace dravik {

class RecordTimes;

// What a field is to a merge of two sessions' saves.
enum class TaskFieldKind {
    Place, // where the task stands in the outline: merged with the outline, never asked about alone
    Value, // a value the user sets: merged field by field, asked about when both sides set it apart
    PlanOwn, // a byte the plan writes and never reads back: kept as the server holds it unless changed
    Tracked, // set on the server by the task's status forms: the plan shows the server's value and
             // never writes one of its own over it
};

// Which change a save's comparison of a packed record with the server's tells when the field
// differs: a rewrite of the record, the user's reminder, the owner or the reviewer (each its own
// call); none for a field the server's own forms keep, which a plan save writes only with the rest.
enum class TaskFieldChange : int {
    None = 0,
    Record = 1,
    Reminder = 2,
    Owner = 4,
    Reviewer = 8,
    NoServerRecord = 15, // a task without a server record: every call
};

// How a task pasted from a copied one gets the field.
enum class TaskFieldPaste {
    Placed, // where the paste puts it in the outline
    Copied, // the copied task's value
    AsNew, // what a new task starts with: the copied task's value stays with it
};

// Named sets of fields beside their kinds; each field says which it belongs to.
enum class TaskFieldSet : unsigned {
    PlannedDates = 1u << 0, // the planned start and end
    Schedule = 1u << 1, // what places the task in time: its planned duration and dates
    DroppedBySummary = 1u << 2, // what a summary has not of its own: what it rolls up, and its owner
    CodePageChecked = 1u << 3, // a text the user types, which a save checks against the server's code page
};
constexpr unsigned operator|(TaskFieldSet a, TaskFieldSet b)
{
    return unsigned(a) | unsigned(b);
}
constexpr unsigned operator|(unsigned a, TaskFieldSet b)
{
    return a | unsigned(b);
}

// A field's value as a record holds it: a text, or a number (a code byte, seconds since 1970).
using RecordValue = std::variant<qint64, QString>;

// What a reading of records needs beside the record: the user's reminder slot (-1: the user's type
// keeps none) and the local times met so far. One reading serves all the records of a load.
struct RecordReading {
    int reminderSlot = -1;
    RecordTimes& times;
    // The last planned duration read, as the record holds it, and the days the task takes from it: a
    // plan's tasks share a few durations, so most records give the days of the record before.
    QString durationField;
    QString durationDays;
};

// One field of a task, described once for everything that moves it between the plan and the
// server: its slot in the 308-byte record, its value there, how a load reads it into the task and
// a save packs it back, its value as the base keeps it, how a merge takes the
// server's value into the task, and how the question shows it. The loader, the packer, the base,
// the merge, the record's print and the question all walk this one table, so no field can be left
// out of one of them.
struct TaskField {
    SavedField field;
    const char* name; // as the user knows it
    int offset; // where the record holds it; the reminder: where the plan writes it
    int width;
    TaskFieldKind kind;
    bool rolledUp; // a summary works it out from its children
    TaskFieldChange change;
    unsigned sets; // the TaskFieldSet flags it belongs to
    TaskFieldPaste paste;
    // The text the user types into it, which a save checks against the server's code page (null
    // for a field that holds none), and the words that name it in the save's box.
    QString CTaskRecord::*typedText;
    const char* checkedAs;

    // Its value in a record; reminderSlot picks among the five reminders (-1: none).
    RecordValue (*inRecord)(const TaskListRecord& record, int reminderSlot);
    // Sets its value in a record.
    void (*intoRecord)(TaskListRecord& record, const RecordValue& value, int reminderSlot);
    // Record -> task, as a load reads it.
    void (*load)(CTaskRecord& task, const TaskListRecord& record, RecordReading& reading);
    // Task -> record, as a save packs it.
    void (*pack)(TaskListRecord& record, const CTaskRecord& task);
    // Its value as the server keeps it, into the values a base keeps.
    void (*save)(const CTaskRecord& task, SavedFieldValues& into);
    // The task takes the other task's value (and what its base keeps beside it exactly).
    void (*take)(CTaskRecord& task, const CTaskRecord& from);
    // Its value as the question shows it.
    QString (*show)(const TaskField& self, const CTaskRecord& task);
};

// Every field, in the order of SavedField.
std::span<const TaskField> taskFields();
const TaskField& taskField(SavedField field);

// The fields of one kind.
SavedFieldSet taskFieldsOf(TaskFieldKind kind);
// The fields a summary rolls up from its children.
SavedFieldSet rolledUpTaskFields();
// The fields of a named set.
SavedFieldSet taskFieldsIn(TaskFieldSet set);

// The slot of the record's reminder times that the user type reads and the server's SetReminder
// writes; -1 for the types that keep none.
int reminderSlotOf(int userRole);
// The slot a packed record carries the task's reminder in, whatever the user type.
inline constexpr int kPackedReminderSlot = 4;

} // namespace dravik
