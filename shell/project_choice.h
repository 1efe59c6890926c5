#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/server/server_records.h"

namespace dravik {

// Which of the server's projects the program offers, and which it picks by itself.
class ProjectChoice {
public:
    // A plan of this program that is not deleted ('*' in front of its id).
    static bool isPlanOfThisProgram(const ProjectDetailsRecord& record);
    // What the login dialog lists: a plan of this program that is neither locked nor hidden.
    static bool isUsable(const ProjectDetailsRecord& record);

    // The ids the login dialog lists, in its sorted order (letter case ignored).
    static QStringList usableIds(const QList<ProjectDetailsRecord>& records);

    // Start-up picks a project by itself when exactly one listed project is a plan of this program;
    // empty otherwise.
    static QString onlyPlan(const QList<ProjectDetailsRecord>& records);

    // The entry the login dialog selects for the current project id: the first entry that begins
    // with it (letter case ignored), searched from the second entry on and wrapping round to the
    // first; the first entry when none does; -1 for an empty list.
    static int selectIndex(const QStringList& ids, const QString& current);
};

} // namespace dravik
