#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace mailtest {

// A stand-in for the desktop's mail program on PATH: it writes its arguments, each ended by a NUL,
// into a file, counts its runs, may stay open a while or until the test releases it (as a mail
// program in the foreground does while the user writes), and exits with the code it is told to.
class FakeMailProgram {
public:
    struct UntilReleased { };

    explicit FakeMailProgram(int exitCode, int staysOpenSeconds = 0)
        : FakeMailProgram(exitCode, QStringLiteral("sleep %1").arg(staysOpenSeconds))
    {
    }
    FakeMailProgram(int exitCode, UntilReleased)
        : FakeMailProgram(exitCode,
            QStringLiteral("d=$(dirname \"$0\")\nwhile [ ! -e \"$d/release\" ] && [ -d \"$d\" ]; do sleep 0.02; done"))
    {
    }
    ~FakeMailProgram()
    {
        release();
        qputenv("PATH", m_oldPath);
    }

    // Lets a program held open answer.
    void release() const
    {
        QFile f(releaseFile());
        f.open(QIODevice::WriteOnly);
    }

    QString releaseFile() const { return m_dir.filePath(QStringLiteral("release")); }
    QString argsFile() const { return m_dir.filePath(QStringLiteral("argv")); }
    QString runsFile() const { return m_dir.filePath(QStringLiteral("runs")); }
    QList<QByteArray> args() const
    {
        QFile f(argsFile());
        f.open(QIODevice::ReadOnly);
        QList<QByteArray> list = f.readAll().split('\0');
        list.removeLast();
        return list;
    }
    // How many times the program was started.
    int runs() const
    {
        QFile f(runsFile());
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    FakeMailProgram(int exitCode, const QString& stay)
        : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-email"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\necho run >> '%3'\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n"
                               "%4\nexit %2\n")
                    .arg(argsFile())
                    .arg(exitCode)
                    .arg(runsFile())
                    .arg(stay)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ":" + m_oldPath);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// A desktop with no mail program at all: PATH holds nothing but an empty folder while it lives.
class NoMailProgram {
public:
    NoMailProgram()
        : m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", m_dir.path().toUtf8());
    }
    ~NoMailProgram() { qputenv("PATH", m_oldPath); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace mailtest
