#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "core/server/server_records.h"

namespace dravik {

class COpenProject;
class Session;

// File > Delete a Project without its window: which projects it lists and what deleting one does.
class ProjectDeletion {
public:
    struct Row {
        QString projectId;
        QString status;
        bool operator==(const Row&) const = default;
    };

    // The plans of this program that are not deleted, in the server's order.
    static QList<Row> rows(const QList<ProjectDetailsRecord>& records);
    // The server's list as rows; nullopt when it can't be read (the dialog then closes; the reason
    // has been shown).
    static std::optional<QList<Row>> read();

    // Asks, then deletes. Only once the server deleted the project the user is logged in to does the
    // session leave it, and the project is forgotten: closeProjectWindows closes its windows without asking (there is
    // nothing left to save them to). No, or a refusal, changes nothing. True when the project was deleted.
    static bool remove(const QString& projectId, COpenProject& project, Session& session,
        const std::function<void()>& closeProjectWindows);
};

} // namespace dravik
