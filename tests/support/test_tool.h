#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

// Tools a few tests need that only the check set-up installs (scripts/install-check-deps
// exchange). A test asks first and skips with the reason when the tool is missing.

// Why python3 with the named module can't be used; nullopt when it can, with the interpreter that
// has it in python. The system's own python3 comes first: that is where the packages install.
std::optional<QString> missingPythonModule(const QString& module, QString* python);

// Why the headless browser can't be used; nullopt when it can. Its path in browser.
std::optional<QString> missingHeadlessBrowser(QString* browser);

// Runs a program to its end (at most 60 seconds); its standard output, or nullopt with the
// reason (exit code and standard error) in error.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments, QString* error = nullptr);

} // namespace testsupport
