#pragma once

#include <QList>
#include <QStringList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/server/server_records.h"
#include "platform/com/com.h"
#include "tests/support/fake_dispatch_class.h"
#include "tests/support/temp_registry.h"

namespace plantest {

// A project on a pretend server, put behind the module's ProgIDs in a temporary registry: the
// members the plan save uses act on records held in memory, and every member call is logged as
// "Member reportNo" (or just "Member"), so tests see which calls reached the server, in order, and
// what the project holds afterwards.
class FakePlanServer {
public:
    FakePlanServer();
    ~FakePlanServer();
    FakePlanServer(const FakePlanServer&) = delete;
    FakePlanServer& operator=(const FakePlanServer&) = delete;

    // Records by report number; the ten reserved records exist from the start.
    std::map<int, dravik::TaskListRecord> records;
    // The three texts of the reserved records.
    std::map<int, std::array<QString, 3>> texts;
    std::set<int> deleted;
    QList<dravik::PredecessorRecord> links;
    std::map<int, int> reminders; // report number -> last reminder time set
    QStringList projects; // the server's project list
    int nextReportNo = 100011;

    // Answers a call with a code instead of carrying it out when it gives one.
    std::function<std::optional<int>(const std::string& member, int reportNo)> fail;

    std::vector<std::string> calls;
    // The calls of one member.
    std::vector<std::string> callsOf(const std::string& member) const;

    // Stores a task record under its report number.
    void put(const dravik::TaskListRecord& record)
    {
        records[record.reportNo] = record;
        nextReportNo = std::max(nextReportNo, record.reportNo + 1);
    }
    // The task records (numbers above 100010) that are not deleted.
    std::vector<dravik::TaskListRecord> tasks() const;

    // Carries out one member; public for the fake objects.
    std::int32_t handle(bool second, com::DISPID member, std::vector<com::Variant>& args);

private:
    // Members come from the program's threads, a load's read aside from its own among them: one is
    // carried out at a time.
    std::mutex m_handling;
    bool m_lockHeld = false; // the update lock granted and not given back
    testsupport::TempRegistry m_registry;
    testsupport::FakeDispatchClass::Counts m_counts;
    std::vector<std::unique_ptr<testsupport::FakeDispatchClass>> m_classes;
};

} // namespace plantest
