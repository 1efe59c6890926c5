#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/server/ombrix7_client.h"
#include "core/server/pallido_client.h"
#include "core/server/quorvex2_client.h"
#include "serverapi/wire/predecessor_record.h"
#include "serverapi/wire/task_list_record.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/standin_process.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_registry.h"

namespace standintest {

// One test against a stand-in of its own: a private registry into which the module registered
// itself (discovery pointed at loopback), a private administrator account, and the stand-in
// started on port 0 with a fresh database. Every call goes the program's way: a fresh object by
// ProgID through the registry, Port then Host put, one member invoked by DISPID.
class StandinTest : public ::testing::Test {
protected:
    StandinTest();
    void SetUp() override;

    virtual testsupport::StandinProcess::Options standinOptions() const { return {}; }

    std::unique_ptr<dravik::IOmbrix7> ombrix() const;
    std::unique_ptr<dravik::IQuorvex2> quorvex2() const;
    // The same, reaching the stand-in through a relay at port.
    std::unique_ptr<dravik::IQuorvex2> quorvex2At(std::uint16_t port) const;
    std::unique_ptr<dravik::IOmbrix7> ombrixAt(std::uint16_t port) const;
    std::unique_ptr<dravik::IPallido> pallido() const;

    QString adminId() const { return QString::fromStdString(m_admin.userId()); }
    QString adminPassword() const { return QString::fromStdString(m_admin.password()); }

    // A project created by the administrator with its ten placeholder records, as the new-project
    // flow makes one.
    void createProject(const QString& project);
    // A member of the project with a password, added by the administrator.
    void addUser(const QString& project, const QString& userId, int type, const QString& password);
    // A task submitted by the administrator; its record number.
    int submitTask(const QString& project, const QString& name, const QString& details = "details");

    // The live records, as the program receives them (integers in host order).
    std::vector<ombrix::TaskListRecord> listReports(const QString& project, int* result = nullptr) const;
    std::optional<ombrix::TaskListRecord> recordDetails(
        const QString& project, int number, int* result = nullptr) const;
    std::vector<ombrix::PredecessorRecord> predecessorList(const QString& project, int* result = nullptr) const;

    // PRAGMA integrity_check of the stand-in's database, read beside the running server.
    std::string integrityCheck() const;
    // A single number the database answers to `sql`.
    std::int64_t queryNumber(const std::string& sql) const;

    testsupport::TempRegistry m_registry;
    testsupport::TempAdminAccount m_admin;
    std::optional<testsupport::StandinProcess> m_standin;
};

// A stand-in that gives up on a silent client after one second, with the project "Alpha": the tests of
// clients that stop mid-request or send what no request is.
class ImpatientStandinTest : public StandinTest {
protected:
    testsupport::StandinProcess::Options standinOptions() const override
    {
        testsupport::StandinProcess::Options o;
        o.timeoutSeconds = 1;
        return o;
    }

    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
    }
};

// A stand-in holding its demo project, and the program's session logged in to it by the administrator
// with the given user type, as the windows' tests against a real server start. The session and the
// open project go back to their state at program load when the test ends.
class DemoProjectTest : public StandinTest {
protected:
    testsupport::StandinProcess::Options standinOptions() const override;
    void logInToDemo(int userType);

private:
    testsupport::ProgramStateGuard m_programState;
};

} // namespace standintest
