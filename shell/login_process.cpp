#include "shell/login_process.h"

#include <QDir>
#include <QSettings>

#include "core/files/program_settings.h"
#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/project_update_lock.h"
#include "core/server/server_call.h"
#include "core/server/server_call_wait.h"
#include "core/server/server_error.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "core/model/task_list.h"
#include "core/files/text_store.h"
#include "core/model/user_rights_record.h"
#include "core/model/user_type.h"
#include "core/model/work_calendar.h"

namespace dravik {

const QString LoginProcess::kNotAuthorised = QStringLiteral("You are not an authorised user of Tembrel");
const QString LoginProcess::kResponseTemplateFile = QStringLiteral("resp.tpt");
const QString LoginProcess::kReviewTemplateFile = QStringLiteral("revw.tpt");

namespace {

// A copy that can't be written leaves the one before it whole; the user is told why.
void writeTextFile(const QString& path, const QString& text)
{
    QString error;
    if (!TextStore::write(TextFile::ResponseTemplate, path, text, &error))
        TextStore::tellWriteFailure(path, error);
}

} // namespace

bool LoginProcess::isAuthorisedType(int userType)
{
    const UserType type = userTypeOf(userType);
    return type != UserType::None && type != UserType::Unknown;
}

QString LoginProcess::roleName(int userType)
{
    switch (userType) {
    case Session::kProjectManager:
        return QStringLiteral("Project Manager");
    case Session::kProjectLeader:
        return QStringLiteral("Project Leader");
    case Session::kAdministrator:
        return QStringLiteral("Administrator");
    default:
        return QStringLiteral("Team Member");
    }
}

QString LoginProcess::loginLine(const QString& userId, const QString& project, const QString& host, int userType)
{
    return userId + QStringLiteral(" logged in : ") + project + QStringLiteral(" ( ") + QStringLiteral("Server : ")
        + host + QStringLiteral(" ) Status : ") + roleName(userType);
}

void LoginProcess::writeTemplateFiles(const QString& dvkFolder, const QString& response, const QString& review)
{
    const QDir dvk(dvkFolder);
    writeTextFile(dvk.filePath(kResponseTemplateFile), response);
    writeTextFile(dvk.filePath(kReviewTemplateFile), review);
}

void LoginProcess::clearProjectState()
{
    openProject().reset();
}

bool LoginProcess::run(const QString& project, const QString& userId, const QString& password, bool savePassword,
    const QString& dvkFolder, const Hooks& hooks)
{
    // The sign-in and the project's records read after it are one wait: one Cancel ends this try.
    const ServerCallBatch calls;
    int result = 0;
    if (!CServerCall().Login(project, userId, password, result)) {
        // A dispatch failure was reported by the call and leaves no result to tell.
        QString text;
        if (result != 0)
            CServerError().ReportServerError(result, 1, text);
        return false;
    }
    if (!isAuthorisedType(result)) {
        showMessage(kNotAuthorised, PromptIcon::Information);
        return false;
    }
    if (hooks.closeDocuments && !hooks.closeDocuments())
        return false;
    // Report numbers repeat across projects: nothing of the old project may survive into the new.
    clearProjectState();

    Session& s = session();
    s.project = project;
    s.userId = userId;
    s.password = password;
    s.userRole = result;
    s.managerOnly = false;
    const QString line = loginLine(userId, project, s.serverHost, result);

    ProgramSettings::open().setValue(QStringLiteral("Settings/Password"), savePassword ? 1 : 0);

    if (!s.project.isEmpty()) {
        // A save of this user's that never ended (the program died in it) would keep every other
        // user out of the project.
        ProjectUpdateLock::releaseLeftBehind();
        LoadUserRights();
    }
    if ((!s.project.isEmpty() || s.userRole == Session::kAdministrator) && hooks.showLoginLine)
        hooks.showLoginLine(line);

    if (!s.project.isEmpty()) {
        QString rep;
        QString res;
        QString ver;
        int templatesResult = 0;
        const bool ok = CServerCall().ReadTemplates(rep, res, ver, templatesResult);
        if (ok)
            writeTemplateFiles(dvkFolder, res, ver);
        else
            writeTemplateFiles(dvkFolder, QStringLiteral("Response info :\t"), QStringLiteral("Review info : "));
    }

    statusTables().fillDefaults();
    if (hooks.resetAfterLogin)
        hooks.resetAfterLogin();

    if (!s.project.isEmpty())
        g_workCalendar.LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password);
    return true;
}

} // namespace dravik
