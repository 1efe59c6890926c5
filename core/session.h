#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>

namespace dravik {

// The built-in administrator account as the program uses it. The password never leaves memory:
// nothing prints, logs or shows it.
struct AdminCredentials {
    QString userId;
    QString password;
};

// The one program-wide session: which server, who is logged in, which project is open, and the
// small project-wide values that many windows share. There is one user-interface thread and no
// other thread touches it, so it carries no lock.
class Session {
public:
    // User types the server's login hands back (any other value is a team member; 0 after a
    // cancelled login).
    static constexpr int kProjectManager = 9;
    static constexpr int kProjectLeader = 8;
    static constexpr int kAdministrator = 16;

    static constexpr int kDefaultPort = 6900;

    // Connection and identity.
    QString serverHost;
    int serverPort = 0;
    QString smtpServer;
    QString userId;
    QString password;
    QString project; // empty while no project is open
    int userRole = 0;
    bool autoLogin = false;
    bool managerOnly = false;
    QString installDir; // ends with a separator once start-up has set it
    QString appDir; // folder of configuration and template files

    // Defaults a new task is offered; the task sheet recomputes the dates whenever it is built.
    QDate newTaskStart = zeroDate();
    QDate newTaskEnd = zeroDate();
    QString newTaskDuration = QStringLiteral("1");

    // The resource overload limit of the usage graphs; start-up reads it from the settings.
    int resourceLimit = 2;

    // Day zero of the date type the defaults were kept in: a valid date, not a null one.
    static QDate zeroDate() { return QDate(1899, 12, 30); }

    // Puts every value back to its state at program load (tests start from here).
    static void reset();

    // Reads the built-in administrator account from its setting; empty texts when the setting
    // can't be read.
    static AdminCredentials builtInAdministrator();
    // Puts a new password into that setting, so that the next start logs in with it; false when
    // the setting can't be written (the old password then stays there).
    static bool storeBuiltInAdministratorPassword(const QString& password);
};

// The program-wide session.
Session& session();

} // namespace dravik
