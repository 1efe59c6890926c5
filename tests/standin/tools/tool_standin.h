#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/server/ombrix7_client.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/support/standin_process.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

namespace standintools {

// A quorvex-standin of a tool's own, on 127.0.0.1 port 0: settings, data and registry in a
// temporary folder (the build tree's registry copied, so the module the build registered is the
// one called), a private administrator, and a fresh database. Nothing reaches the user's folders
// or port 6900.
class ToolStandin {
public:
    // timeoutSeconds: the stand-in's deadlines (0 keeps its default).
    explicit ToolStandin(int timeoutSeconds = 0);

    testsupport::StandinProcess& process() { return *m_standin; }
    std::uint16_t port() const { return m_standin->port(); }
    QString adminId() const { return QString::fromStdString(m_admin->userId()); }
    QString adminPassword() const { return QString::fromStdString(m_admin->password()); }
    const testsupport::TempAdminAccount& admin() const { return *m_admin; }

    // A client object for the caller's thread, pointed at the stand-in as it runs now.
    std::unique_ptr<dravik::IOmbrix7> client() const;

    // A project with its ten placeholder records (numbers 100001 to 100010), and a member of it.
    void createProject(const QString& project) const;
    void addUser(const QString& project, const QString& userId, const QString& password) const;

    std::vector<ombrix::TaskListRecord> listReports(const QString& project) const;

    // PRAGMA integrity_check of the database file, opened as any later opener would open it.
    std::string integrityCheck() const;

private:
    testsupport::TempDir m_home;
    std::unique_ptr<testsupport::TempAdminAccount> m_admin;
    std::unique_ptr<testsupport::StandinProcess> m_standin;
};

// Runs a tool's body and returns its exit status. A failure it throws is printed and fails the
// tool after the body's stand-in has been stopped: an uncaught exception would skip that, and the
// stand-in left running would hold the test runner's output open until its time-out.
int runTool(int (*body)(int, char**), int argc, char** argv);

// Milliseconds since `start`, for the figures a tool prints.
long long millisecondsSince(std::chrono::steady_clock::time_point start);

// "--name value" of the command line as a number, or `fallback` when it is not given. Exits with a
// usage message when the value is not a number.
long long option(int argc, char** argv, const std::string& name, long long fallback, const char* usage);

} // namespace standintools
