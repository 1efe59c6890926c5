#pragma once

#include <QList>
#include <QString>

namespace dravik {

// One line of the resource assignment text (record 100003, rep).
struct AssignmentEntry {
    int reportNo = 0;
    QString resourceId;
    int units = 0;
    double amount = 0.0;
    bool owner = false; // written as the line's letter; never read back (the loader takes the task's owner)

    bool operator==(const AssignmentEntry&) const = default;
};

// "<RES>", one bare line "report,resource,units,amount,y|n" per assignment, "<RES_END>".
QString formatAssignmentText(const QList<AssignmentEntry>& entries);

// The entries in the reverse order of the lines, each with owner false; empty without "<RES>".
// Lines may end in CR LF. Each line's fields are taken by position (an empty resource id keeps the
// units and amount after it; fields after the amount are ignored). A line without a comma, or
// starting with one, ends the read.
QList<AssignmentEntry> parseAssignmentText(const QString& text);

} // namespace dravik
