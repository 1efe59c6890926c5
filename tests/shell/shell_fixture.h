#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/prompt.h"
#include "core/server/server_records.h"
#include "core/session.h"
#include "tests/core/server/client_fake_module.h"
#include "tests/support/known_session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_admin_account.h"
#include "tests/support/temp_dir.h"

[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << ::testing::PrintToString(text.toStdString());
}

namespace shelltest {

// The one QApplication of the test program, on the offscreen platform.
QApplication& app();

// Shell logic against the fake module classes: a scripted prompt, a fresh session with a known
// login, the profile in a temporary folder, a temporary administrator account and local time in
// UTC, all put back afterwards.
class ShellTest : public ::testing::Test {
protected:
    using Class = testsupport::FakeModule::Class;

    ShellTest();
    ~ShellTest() override;

    // Scripts a list member (ListReports, ListProjects, GetPredecessorList: the list is the fourth
    // argument) to hand back these records with count as its answer (the list's size by default).
    template <class R> void scriptList(com::DISPID dispid, const QList<R>& records, std::optional<int> count = {})
    {
        const int answer = count.value_or(static_cast<int>(records.size()));
        m_module.on(Class::Ombrix7, dispid, { answer, [records, answer](std::vector<com::Variant>& args) {
                                                 if (answer >= 0)
                                                     args[3].refVariant()->setBytesKeepingType(
                                                         dravik::encodeRecords(records));
                                             } });
    }
    // Scripts ReadReportDetails: the texts of a reserved record (others read empty).
    void scriptReservedText(
        int reportNo, const std::string& rep, const std::string& res = {}, const std::string& ver = {});

    std::vector<std::string> shown() const;

    testsupport::TempAdminAccount m_admin;
    testsupport::TempDir m_dir;
    testsupport::FakeModule m_module;
    testsupport::ScriptedPrompt m_prompt;

private:
    dravik::PromptScope m_scope;
    std::map<int, std::array<std::string, 3>> m_reserved;
    testsupport::ProgramStateGuard m_programState;
    testsupport::KnownSession m_session;
};

// A task record of the server as the plan loader reads it.
dravik::TaskListRecord taskRecord(int reportNo, const QString& taskNumber, char level = '1',
    const QString& name = QString(), const QString& owner = QString());

// n reserved records 100001.. in a row.
QList<dravik::TaskListRecord> reservedRecords(int n = 10);

dravik::ProjectDetailsRecord projectRecord(
    const QString& id, char clientType = 'a', char locked = 'n', char hidden = 'n');

} // namespace shelltest
