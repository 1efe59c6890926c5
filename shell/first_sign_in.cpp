/*
 * Fills the session for the first sign-in, using the server on the local host and the built-in
 * administrator account. A line of exactly five words tries to log in to the project it names; any
 * other line fetches the project list instead. Both paths return true when the sign-in can go on
 * and false after telling the user why not. autoLogin is set when the project is already settled.
 */
#include "shell/first_sign_in.h"

#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"
#include "shell/project_choice.h"

namespace dravik {

const QString FirstSignIn::kNotQuorvexServer
    = QStringLiteral("Cannot connect to this server, the server is not a Quorvex 3.0 Server.");
const QString FirstSignIn::kIncompatibleServer = QStringLiteral(
    "There is a version incompatability between Tembrel Nolvas Edition and the Quorvex server that is currently "
    "running.\nPlease run the Quorvex 3.0 Nolvas Edition Server");
const QString FirstSignIn::kServerNotRunning = QStringLiteral(
    "The Quorvex Server is not running on your machine. This Nolvas Edition will not run without the server");
const QString FirstSignIn::kLocalHost = QStringLiteral("127.0.0.1");

// The wrong-client code is tested first, whether or not the call succeeded. Otherwise a successful
// call with 20 gives LoggedIn and one with 21 gives AskInDialog. Failed sending, failed receiving
// and a timeout count as an incompatible server, and whatever remains as one that is not running.
FirstSignIn::Direct FirstSignIn::decideDirect(bool callSucceeded, int result)
{
    if (result == ombrix::kWrongClient)
        return Direct::NotQuorvex;
    if (callSucceeded && result >= 1 && result <= 20)
        return Direct::LoggedIn;
    if (callSucceeded && result > 20)
        return Direct::AskInDialog;
    if (result == ombrix::kReceiveFailed || result == ombrix::kSendFailed || result == ombrix::kNoAnswerInTime)
        return Direct::Incompatible;
    return Direct::NotRunning;
}

// Empty for the two outcomes that let the sign-in go on.
QString FirstSignIn::messageFor(Direct outcome)
{
    switch (outcome) {
    case Direct::NotQuorvex:
        return kNotQuorvexServer;
    case Direct::Incompatible:
        return kIncompatibleServer;
    case Direct::NotRunning:
        return kServerNotRunning;
    case Direct::LoggedIn:
    case Direct::AskInDialog:
        break;
    }
    return QString();
}

bool FirstSignIn::run(const CommandLine& line)
{
    return line.isDirectLogin() ? runDirect(line.project()) : runListing();
}

bool FirstSignIn::runDirect(const QString& project)
{
    Session& s = session();
    const AdminCredentials admin = Session::builtInAdministrator();
    s.serverHost = kLocalHost;
    s.serverPort = Session::kDefaultPort;
    s.project = project;
    s.userId = admin.userId;

    int result = 0;
    const bool ok = CServerCall().Login(project, admin.userId, admin.password, result);
    // Also true for a result above 20, which is why the AskInDialog case resets it.
    s.autoLogin = ok;
    const Direct outcome = decideDirect(ok, result);
    switch (outcome) {
    case Direct::LoggedIn:
        s.userId = admin.userId;
        s.project = project;
        // Between 1 and 20 here: the login result doubles as the user's role.
        s.userRole = result;
        s.password = admin.password;
        return true;
    case Direct::AskInDialog:
        // The dialog then lets the user choose only the project; its account stays the built-in one.
        s.autoLogin = false;
        s.password.clear();
        return true;
    case Direct::NotQuorvex:
        showMessage(kNotQuorvexServer, PromptIcon::Information);
        return false;
    case Direct::Incompatible:
    case Direct::NotRunning:
        s.password.clear();
        showMessage(messageFor(outcome), PromptIcon::Information);
        return false;
    }
    return false;
}

bool FirstSignIn::runListing()
{
    Session& s = session();
    const AdminCredentials admin = Session::builtInAdministrator();
    s.serverHost = kLocalHost;
    s.serverPort = Session::kDefaultPort;
    s.userId = admin.userId;
    s.password = admin.password;
    s.userRole = Session::kAdministrator;

    QList<ProjectDetailsRecord> records;
    // Starts negative so that a call which reports success without filling the count is still
    // treated as a failure; a count of 0 passes.
    int count = -1;
    if (!CServerCall().ListProjects(records, count) || count < 0) {
        showMessage(kServerNotRunning, PromptIcon::Information);
        return false;
    }
    // An empty answer leaves autoLogin and project as they were, and the method still succeeds.
    const QString only = ProjectChoice::onlyPlan(records);
    if (!only.isEmpty()) {
        s.autoLogin = true;
        s.project = only;
    }
    return true;
}

} // namespace dravik
