#pragma once

#include "core/text/phase_text.h"
#include "core/text/project_info_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace dravik {

class CHtmlPage;
class Session;

// The "Phases and Documents" table: one row per phase with its number, name and reviewers, and its
// documents with their review types in a table nested in the row. Every value is escaped.
void WritePhasesHtml(CHtmlPage& page, const QString& project, const QList<PhaseRecord>& phases);

// The phases report the phases dialog saves: the shared page frame around the project's
// identification and the phase table.
class PhasesPage {
public:
    static const QString kCouldNotOpen;
    static const QString kSavedQuestion; // %1: the path

    static QString proposedName(const QString& project);
    // A name shorter than five characters or not ending in ".htm" (in lower case) gets ".htm".
    static QString withExtension(const QString& path);
    static CHtmlPage build(const QString& project, const QString& userId, const CProjectInfo& info,
        const QDateTime& now, const QList<PhaseRecord>& phases);
    // Writes the page (with the project information given) to the path (with its extension) and
    // offers to open it; false, after saying so, when the file can't be written.
    static bool save(const QString& chosenPath, const QDateTime& now, const Session& session,
        const QList<PhaseRecord>& phases, const CProjectInfo& info);
};

} // namespace dravik
