/*
 * Runs outside programs to their end and looks for the ones some tests depend on. The two lookups
 * return nullopt when the tool can be used and a reason when it can't, the reverse of runTool,
 * where nullopt is the failure. The Python lookup goes through runTool and really imports the
 * module, while the browser lookup just searches for the executable and doesn't start it.
 */
#include "tests/support/test_tool.h"

#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(" can't be started");
        return std::nullopt;
    }
    if (!process.waitForFinished(60000)) {
        // The child is still running after the timeout, so it is killed and then waited for;
        // otherwise the QProcess would be destroyed with a live process.
        process.kill();
        process.waitForFinished();
        if (error)
            *error = program + QStringLiteral(" did not finish within a minute");
        return std::nullopt;
    }
    // Both tests are needed, because the exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 ended with %2: %3")
                         .arg(program)
                         .arg(process.exitCode())
                         .arg(QString::fromLocal8Bit(process.readAllStandardError()));
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

std::optional<QString> missingPythonModule(const QString& module, QString* python)
{
    const QStringList candidates{ QStandardPaths::findExecutable(
                                      QStringLiteral("python3"), { QStringLiteral("/usr/bin") }),
        QStandardPaths::findExecutable(QStringLiteral("python3")) };
    bool anyPython = false;
    for (const QString& candidate : candidates) {
        // An empty path means nothing was found. Skipping it before anyPython is set keeps
        // "python3 is not installed" apart from a missing module.
        if (candidate.isEmpty())
            continue;
        anyPython = true;
        // A failed import ends python3 with a nonzero code, which runTool turns into nullopt.
        if (runTool(candidate, { QStringLiteral("-c"), QStringLiteral("import ") + module })) {
            *python = candidate;
            return std::nullopt;
        }
    }
    if (!anyPython)
        return QStringLiteral("python3 is not installed (scripts/install-check-deps exchange)");
    return QStringLiteral("the python3 module %1 is not installed (scripts/install-check-deps exchange)").arg(module);
}

std::optional<QString> missingHeadlessBrowser(QString* browser)
{
    for (const char* name : { "chromium-headless-shell", "chromium", "chromium-browser" }) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            *browser = path;
            return std::nullopt;
        }
    }
    return QStringLiteral("no headless chromium is installed (scripts/install-check-deps exchange)");
}

} // namespace testsupport
