/*
 * Sets up the state that shell tests share and builds the records they feed in. The constructor
 * makes sure the application object exists, points the settings at the temporary folder, and
 * scripts the fake module to answer report detail reads from a map that tests fill later. The free
 * functions return records with defaults, so a test names only the fields it cares about.
 */
#include "tests/shell/shell_fixture.h"

#include <QCoreApplication>

#include "core/server/ombrix7_client.h"
#include "core/model/status_tables.h"
#include "serverapi/wire/result_codes.h"

namespace shelltest {

QApplication& app()
{
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = { name, nullptr };
    // Built once, on the first call. The platform variable must be set before the constructor,
    // which reads it.
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("shell-tests"));
        return new QApplication(argc, argv);
    }();
    return *instance;
}

ShellTest::ShellTest()
    : m_scope(m_prompt)
{
    app();
    // Format and path are set before the first default QSettings is made, so clear() empties the
    // file in the temporary folder.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_dir.path().string()));
    QSettings().clear();

    dravik::session().userRole = dravik::Session::kAdministrator;

    // The map is searched at call time, so texts scripted after construction are found. Argument 3
    // holds the report number, and arguments 4 to 6 receive the three texts.
    m_module.on(Class::Ombrix7, dravik::IOmbrix7::kReadReportDetails,
        { ombrix::kServerOk, [this](std::vector<com::Variant>& args) {
             const auto it = m_reserved.find(*args[3].i4());
             for (std::size_t i = 0; i < 3; ++i)
                 *args[4 + i].refBstr() = it == m_reserved.end() ? std::string() : it->second[i];
         } });
}

ShellTest::~ShellTest()
{
    dravik::statusTables().clear();
}

void ShellTest::scriptReservedText(int reportNo, const std::string& rep, const std::string& res, const std::string& ver)
{
    m_reserved[reportNo] = { rep, res, ver };
}

std::vector<std::string> ShellTest::shown() const
{
    std::vector<std::string> out;
    for (const auto& m : m_prompt.messages())
        out.push_back(m.text.toStdString());
    return out;
}

dravik::TaskListRecord taskRecord(
    int reportNo, const QString& taskNumber, char level, const QString& name, const QString& owner)
{
    dravik::TaskListRecord r;
    r.reportNo = reportNo;
    r.taskNumber = taskNumber;
    r.outlineLevel = level;
    r.name = name.isEmpty() ? QStringLiteral("Task ") + taskNumber : name;
    r.owner = owner;
    r.plannedDuration = QStringLiteral("D1");
    return r;
}

QList<dravik::TaskListRecord> reservedRecords(int n)
{
    QList<dravik::TaskListRecord> out;
    for (int i = 0; i < n; ++i) {
        dravik::TaskListRecord r;
        // With n = 10 the numbers run from 100001 to 100010; zero or less gives an empty list.
        r.reportNo = 100001 + i;
        out.append(r);
    }
    return out;
}

dravik::ProjectDetailsRecord projectRecord(const QString& id, char clientType, char locked, char hidden)
{
    dravik::ProjectDetailsRecord r;
    r.projectId = id;
    r.name = id;
    r.clientType = clientType;
    r.locked = locked;
    r.hidden = hidden;
    return r;
}

} // namespace shelltest
