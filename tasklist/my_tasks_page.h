#pragma once

#include "core/html/html_page.h"
#include "core/text/project_info_text.h"
#include "core/model/task_list.h"

#include <QDateTime>
#include <QString>

namespace dravik {

class COpenProject;
class Session;

// The "My Tasks" page: the project's heading, its information and the tasks assigned to the user.
class MyTasksPage {
public:
    static const QString kSavedQuestion; // "The Task list has been saved in to the file,\n%1. ..."

    // The name offered in the save dialog: "<project>-userplan.htm".
    static QString proposedName(const QString& project);

    static CHtmlPage build(const QString& project, const QString& userId, const CProjectInfo& info,
        const QDateTime& now, const CTaskList& tasks);

    // Builds the page of the session's user and the project's tasks and information, and saves it where the user
    // chose (ProjectHtmlPage::save). False when not written.
    static bool save(const QString& chosenPath, const QDateTime& now, const Session& session, COpenProject& project);
};

} // namespace dravik
