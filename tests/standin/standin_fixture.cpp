/*
 * Sets up the real module against a server process of its own for each test. SetUp registers the
 * module, writes the client settings and then starts the server; the client helpers need its port,
 * so they work only after that. Each of them returns a new client already pointed at a server. The
 * list helpers turn the bytes the module hands back into records, while integrityCheck and
 * queryNumber look at the server's database without going through the module.
 */
#include "standin_fixture.h"

#include <dlfcn.h>

#include <sqlite3.h>

#include <stdexcept>

#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/field_codec.h"

namespace standintest {

namespace {

using RegisterFn = com::HRESULT (*)();

// The module registers itself into the test's registry, as the build does into the build tree's.
com::HRESULT registerModule()
{
    // Being static, the library is loaded once per process and never unloaded, while the
    // registration below runs for each test.
    static void* handle = ::dlopen(VELMORA_OMBRIX_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load the module: ") + ::dlerror());
    auto registerServer = reinterpret_cast<RegisterFn>(::dlsym(handle, "DllRegisterServer"));
    if (!registerServer)
        throw std::runtime_error("the module has no DllRegisterServer");
    return registerServer();
}

// The object is created first because the port and host are then set on it.
template <class Client> std::unique_ptr<Client> connected(std::uint16_t port)
{
    auto client = std::make_unique<Client>();
    client->CreateDispatch();
    client->SetPort(port);
    client->SetHost(QStringLiteral("127.0.0.1"));
    return client;
}

constexpr const char* kSettingsKey = "Software\\Velmora\\VelmoraOmbrix";

} // namespace

StandinTest::StandinTest() = default;

void StandinTest::SetUp()
{
    // When this fails, googletest doesn't run the test's body.
    ASSERT_EQ(registerModule(), com::S_OK);
    // Discovery only ever asks this machine; a stalled exchange fails a test quickly.
    registry::Registry::setString(registry::Root::CurrentUser, kSettingsKey, "DiscoveryAddress", "127.0.0.1");
    registry::Registry::setInt(registry::Root::CurrentUser, kSettingsKey, "IoTimeoutMs", 15'000);
    // Started here and not in the constructor, where the virtual call would not reach a derived
    // fixture's options.
    m_standin.emplace(standinOptions());
}

std::unique_ptr<dravik::IOmbrix7> StandinTest::ombrix() const
{
    return connected<dravik::IOmbrix7>(m_standin->port());
}

std::unique_ptr<dravik::IQuorvex2> StandinTest::quorvex2() const
{
    return connected<dravik::IQuorvex2>(m_standin->port());
}

// For a server at a port other than the fixture's own.
std::unique_ptr<dravik::IQuorvex2> StandinTest::quorvex2At(std::uint16_t port) const
{
    return connected<dravik::IQuorvex2>(port);
}

std::unique_ptr<dravik::IOmbrix7> StandinTest::ombrixAt(std::uint16_t port) const
{
    return connected<dravik::IOmbrix7>(port);
}

std::unique_ptr<dravik::IPallido> StandinTest::pallido() const
{
    return connected<dravik::IPallido>(m_standin->port());
}

void StandinTest::createProject(const QString& project)
{
    // 199 characters, blank except for the last, so the comment ends in a visible character after
    // a long run of spaces.
    const QString comments = QString(198, u' ') + u'a';
    ASSERT_EQ(ombrix()->CreateProject(adminId(), adminPassword(), "Tembrel Project", project, "-", "3.0", "-",
                  "Ongoing", "01/02/2024", comments),
        -406);
    for (int i = 0; i < 10; ++i) {
        int number = 0;
        ASSERT_EQ(
            ombrix()->SubmitReport(project, adminId(), adminPassword(), "Tembrel", 1, 1, "0", 19, "Tembrel", &number),
            -406);
        // Tests name these records by number, 100001 to 100010, so any other numbering has to stop
        // the set-up here.
        ASSERT_EQ(number, 100001 + i);
    }
}

void StandinTest::addUser(const QString& project, const QString& userId, int type, const QString& password)
{
    ASSERT_EQ(ombrix()->AddUser(project, adminId(), adminPassword(), "Real " + userId, userId, type,
                  userId + "@example.com", password),
        -406);
}

// Uses EXPECT because ASSERT can't be used in a function returning a value. If the call fails
// without setting a number, the caller gets 0.
int StandinTest::submitTask(const QString& project, const QString& name, const QString& details)
{
    int number = 0;
    EXPECT_EQ(ombrix()->SubmitReport(project, adminId(), adminPassword(), name, 2, 1, "1", 1, details, &number), -406);
    return number;
}

// A positive return is the number of records, 0 an empty list and a negative one a refusal. The
// last two both give an empty vector; result tells them apart.
std::vector<ombrix::TaskListRecord> StandinTest::listReports(const QString& project, int* result) const
{
    com::Variant list(com::ByteArray{});
    const int count = ombrix()->ListReports(project, adminId(), adminPassword(), &list);
    if (result)
        *result = count;
    if (count <= 0 || !list.bytes())
        return {};
    return ombrix::wire::decodeList<ombrix::TaskListRecord>(*list.bytes(), ombrix::wire::IntOrder::Host);
}

std::optional<ombrix::TaskListRecord> StandinTest::recordDetails(const QString& project, int number, int* result) const
{
    com::Variant record(com::ByteArray{});
    const int r = ombrix()->RecordDetails(project, adminId(), adminPassword(), number, &record);
    if (result)
        *result = r;
    // The size is checked before decoding, so a short or empty answer becomes nullopt, just like a
    // refusal.
    if (r != -406 || !record.bytes() || record.bytes()->size() != ombrix::TaskListRecord::kSize)
        return std::nullopt;
    return ombrix::wire::decode<ombrix::TaskListRecord>(*record.bytes(), ombrix::wire::IntOrder::Host);
}

std::vector<ombrix::PredecessorRecord> StandinTest::predecessorList(const QString& project, int* result) const
{
    com::Variant list(com::ByteArray{});
    const int count = ombrix()->GetPredecessorList(project, adminId(), adminPassword(), &list);
    if (result)
        *result = count;
    if (count <= 0 || !list.bytes())
        return {};
    return ombrix::wire::decodeList<ombrix::PredecessorRecord>(*list.bytes(), ombrix::wire::IntOrder::Host);
}

std::string StandinTest::integrityCheck() const
{
    return m_standin->integrityCheck();
}

// Reads the first column of the first row. Any failure, or a query with no row, gives -1, so a
// query whose own answer may be -1 can't be told from a failed one.
std::int64_t StandinTest::queryNumber(const std::string& sql) const
{
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(m_standin->databaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The server process may be holding the database locked, so wait up to ten seconds before
        // giving up.
        sqlite3_busy_timeout(db, 10'000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Reached after a failed open too, since SQLite usually hands out a handle even then and it
    // has to be released.
    sqlite3_close(db);
    return value;
}

testsupport::StandinProcess::Options DemoProjectTest::standinOptions() const
{
    testsupport::StandinProcess::Options o;
    o.demo = true;
    return o;
}

// Fills the session by hand without asking the server to log in, so a test can take on any user
// type while its credentials stay the admin's. Session and open project are reset first, as both
// outlive a single test in the process, and the reference is taken only after the reset.
void DemoProjectTest::logInToDemo(int userType)
{
    dravik::Session::reset();
    dravik::openProject().reset();
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = m_standin->port();
    s.project = QStringLiteral("Demo");
    s.userId = adminId();
    s.password = adminPassword();
    s.userRole = userType;
    dravik::statusTables().fillDefaults();
}

} // namespace standintest
