#pragma once

#include "core/text/project_info_text.h"
#include "core/server/server_records.h"
#include "core/text/user_rights_text.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// The rules of the Project Details sheet. Its free texts keep their history: they grow only by dated
// notes, never by editing in place; and only the project manager, and project leaders the project
// lets modify the plan, may change anything.
class ProjectDetailsRules {
public:
    // The free texts that grow by dated notes.
    enum class NoteField {
        Scope,
        Purpose,
        Assumptions,
        OtherInformation,
        CustomerDetails
    };

    static const QString kNoneSelected;

    static bool mayEdit(int userRole, const UserRights& rights);

    // The line that opens a note on the field, before its date.
    static QString marker(NoteField field);
    // The longest note that may be added to the field at once; 0 for no limit. The field itself may
    // grow past it: its history never keeps the sheet from closing.
    static int noteLimit(NoteField field);
    // old, the field's marker, "\r\nDate :- Monday, 14 of December 2026\r\n\r\n" (English names
    // whatever the locale), then the note. An empty note leaves old as it is.
    static QString withNote(const QString& old, NoteField field, const QString& note, const QDate& today);

    // The problem-tracking projects a plan may be tied to, in the server's order: not deleted, not
    // locked, not hidden.
    static QStringList defectProjects(const QList<ProjectDetailsRecord>& projects);

    // Whole days from start to end.
    static int contractDays(const QDateTime& start, const QDateTime& end);

    // What each page stores at OK. A field that differs (letter case counts) is copied and marks the
    // information modified.
    struct InfoValues {
        QString name;
        QString type;
        QString status;
        QString scope;
        QString purpose;
    };
    struct DetailsValues {
        QString assumptions;
        QString otherInformation;
        // The combo's choice when the user changed it; nullopt keeps the stored project, even one
        // that is now locked, hidden or gone. kNoneSelected stores the empty text.
        std::optional<QString> defectProject;
    };
    struct ContractValues {
        QString contract;
        QString customer;
    };
    static void store(const InfoValues& values, CProjectInfo& info);
    static void store(const DetailsValues& values, CProjectInfo& info);
    static void store(const ContractValues& values, CProjectInfo& info);
};

} // namespace dravik
