#include "tool_standin.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/registry/registry.h"
#include "serverapi/wire/field_codec.h"

namespace standintools {

namespace {

constexpr int kOk = -406;
constexpr const char* kSettingsKey = "Software\\Velmora\\VelmoraOmbrix";

} // namespace

// The order matters: the registry copy and the variables must be in place before the first setInt,
// or the settings would be written elsewhere, and before the process starts, since a child
// inherits its environment at that point.
ToolStandin::ToolStandin(int timeoutSeconds)
{
    // The module and the stand-in read these; none of them may reach the user's own folders.
    std::filesystem::copy_file(DRAVIK_BUILD_REGISTRY, m_home.file("registry"));
    ::setenv("DRAVIK_REGISTRY", m_home.file("registry").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", m_home.file("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", m_home.file("data").c_str(), 1);
    // A call the stand-in never answers fails the tool's figure quickly instead of hanging it.
    registry::Registry::setInt(registry::Root::CurrentUser, kSettingsKey, "IoTimeoutMs", 10'000);
    registry::Registry::setString(registry::Root::CurrentUser, kSettingsKey, "DiscoveryAddress", "127.0.0.1");
    m_admin = std::make_unique<testsupport::TempAdminAccount>();
    testsupport::StandinProcess::Options options;
    options.timeoutSeconds = timeoutSeconds;
    // Declared last in the class, so it is destroyed first, before the account and the temporary
    // folder.
    m_standin = std::make_unique<testsupport::StandinProcess>(options);
}

std::unique_ptr<dravik::IOmbrix7> ToolStandin::client() const
{
    auto client = std::make_unique<dravik::IOmbrix7>();
    client->CreateDispatch();
    client->SetPort(m_standin->port());
    client->SetHost(QStringLiteral("127.0.0.1"));
    return client;
}

void ToolStandin::createProject(const QString& project) const
{
    const QString comments = QString(198, u' ') + u'a';
    if (client()->CreateProject(
            adminId(), adminPassword(), "Tool Project", project, "-", "3.0", "-", "Ongoing", "01/02/2024", comments)
        != kOk)
        throw std::runtime_error("the stand-in refused the project");
    // These take the numbers 100001 to 100010, which lets a tool address a record such as 100002
    // without submitting one first.
    for (int i = 0; i < 10; ++i) {
        int number = 0;
        if (client()->SubmitReport(project, adminId(), adminPassword(), "Tool", 1, 1, "0", 19, "Tool", &number) != kOk)
            throw std::runtime_error("the stand-in refused a placeholder record");
    }
}

// The 3 is the user type, and the tools expect Login to return it for this member.
void ToolStandin::addUser(const QString& project, const QString& userId, const QString& password) const
{
    if (client()->AddUser(
            project, adminId(), adminPassword(), "Real " + userId, userId, 3, userId + "@example.com", password)
        != kOk)
        throw std::runtime_error("the stand-in refused the user");
}

// A failed call and an empty project look the same to the caller: both give an empty list. The
// count serves only as a sign of success; the records come from the bytes.
std::vector<ombrix::TaskListRecord> ToolStandin::listReports(const QString& project) const
{
    com::Variant list(com::ByteArray{});
    const int count = client()->ListReports(project, adminId(), adminPassword(), &list);
    if (count <= 0 || !list.bytes())
        return {};
    return ombrix::wire::decodeList<ombrix::TaskListRecord>(*list.bytes(), ombrix::wire::IntOrder::Host);
}

std::string ToolStandin::integrityCheck() const
{
    return m_standin->integrityCheck();
}

// Catches what derives from std::exception. A bad option value doesn't come this way, as option()
// ends the process itself.
int runTool(int (*body)(int, char**), int argc, char** argv)
{
    try {
        return body(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

long long millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// The first match wins. A name that is the last argument has no value after it and is passed over,
// which leaves the fallback.
long long option(int argc, char** argv, const std::string& name, long long fallback, const char* usage)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] != name)
            continue;
        char* end = nullptr;
        const long long value = std::strtoll(argv[i + 1], &end, 10);
        // Refuses an empty value, trailing characters as in "12x", and negatives such as "-5".
        // Status 2 sets wrong usage apart from a failed run, which gives 1.
        if (end == argv[i + 1] || *end != '\0' || value < 0) {
            std::fprintf(stderr, "%s\n", usage);
            std::exit(2);
        }
        return value;
    }
    return fallback;
}

} // namespace standintools
