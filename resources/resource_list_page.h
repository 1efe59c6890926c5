#pragma once

#include "core/html/html_page.h"
#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace dravik {

class Session;

// The resource list window's "Save as HTML > Resource List" page: the project's heading and
// information, then the resources as they are stored on the server (not the grid's unsaved rows).
class ResourceListPage {
public:
    static const QString kNoResources; // "No resources were found to be saved. ..."
    static const QString kSavedQuestion; // "The Project Resources has been saved in to the file,\n%1. ..."

    // The name offered in the save dialog: "<project>-resources.htm".
    static QString proposedName(const QString& project);

    static CHtmlPage build(const QString& project, const QString& userId, const CProjectInfo& info,
        const QList<CResourceRecord>& resources, const QDateTime& now);

    // Asks for a path for the session's project (nullopt: cancelled).
    using PathQuestion = std::function<std::optional<QString>(const QString& proposedName)>;

    // The whole command: an empty stored list is refused before any question; otherwise the path is
    // asked and the page of the session's project saved there (ProjectHtmlPage::save). True when the
    // page was written.
    static bool save(const QList<CResourceRecord>& stored, const PathQuestion& askPath, const QDateTime& now,
        const Session& session, const CProjectInfo& info);
};

} // namespace dravik
