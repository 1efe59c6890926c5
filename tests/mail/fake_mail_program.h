#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace mailtest {

// A stand-in for the desktop's mail program on PATH: it writes its arguments, each ended by a NUL,
// into a file and exits with the code it is told to.
class FakeMailProgram {
public:
    explicit FakeMailProgram(int exitCode)
        : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(argsFile())
                    .arg(exitCode)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ":" + m_oldPath);
    }
    ~FakeMailProgram() { qputenv("PATH", m_oldPath); }

    QString argsFile() const { return m_dir.filePath(QStringLiteral("argv")); }
    QList<QByteArray> args() const
    {
        QFile f(argsFile());
        f.open(QIODevice::ReadOnly);
        QList<QByteArray> list = f.readAll().split('\0');
        list.removeLast();
        return list;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace mailtest
