#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// A program of this user on another PC, started by a test: a data folder of its own, and, through
// other_machine_preload, an adapter address of its own (twelve hex digits), which opens each of its
// connections. preload is the library's path.
inline QProcessEnvironment otherMachineEnvironment(
    const QString& preload, const QString& dataHome, const QString& adapter = QStringLiteral("02AA00000B0B"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("OTHER_MACHINE_ADAPTER"), adapter);
    const QString before = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), before.isEmpty() ? preload : before + u':' + preload);
    // A sanitizer's run-time library wants to come first; this one only stands beside it.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        (asan.isEmpty() ? QString() : asan + u':') + QStringLiteral("verify_asan_link_order=0"));
    return env;
}

} // namespace testsupport
