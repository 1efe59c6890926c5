#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "mail/mapi_mail.h"

namespace dravik::mail {
namespace {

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

TEST(MapiMail, HostileTextsArriveAsDataInOneUri)
{
    FakeMailProgram program(0);
    const QStringList to{ QStringLiteral("-x@evil.org"), QStringLiteral("Ann \"Q\" Lee;rm -rf"),
        QStringLiteral("b@y.org") };
    EXPECT_EQ(SendMapiMail(QStringLiteral("a & b"), QStringLiteral("line1\nline2 $(id)"), to), kMapiHandedOver);
    const QList<QByteArray> args = program.args();
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(args[0],
        QByteArray("mailto:-x@evil.org,Ann%20%22Q%22%20Lee%3Brm%20-rf,b@y.org?subject=a%20%26%20b"
                   "&body=line1%0Aline2%20%24%28id%29"));
}

TEST(MapiMail, AnAttachmentGoesAsItsOwnArgument)
{
    FakeMailProgram program(0);
    EXPECT_EQ(SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), { QStringLiteral("a@b") },
                  QStringLiteral("/tmp/--help file")),
        kMapiHandedOver);
    const QList<QByteArray> args = program.args();
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0], QByteArray("--attach"));
    EXPECT_EQ(args[1], QByteArray("/tmp/--help file"));
}

TEST(MapiMail, ExitCodesMapToResults)
{
    const std::pair<int, int> cases[]
        = { { 0, kMapiHandedOver }, { 3, kMapiNotAvailable }, { 1, kMapiFailed }, { 4, kMapiFailed } };
    for (auto [exitCode, result] : cases) {
        FakeMailProgram program(exitCode);
        EXPECT_EQ(SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), {}), result) << exitCode;
    }
}

TEST(MapiMail, NoMailProgramIsNotAvailable)
{
    EXPECT_EQ(
        SendMapiMail(QStringLiteral("s"), QStringLiteral("t"), {}, QString(), QStringLiteral("/nonexistent/xdg-email")),
        kMapiNotAvailable);
}

} // namespace
} // namespace dravik::mail
