// A program of the user that holds the project's update lock, as a program does for the span of a
// save, in a process of its own: another program of the same user signs in beside it, or it is killed
// while it holds the lock.
//
//   update_lock_holder PORT PROJECT USER PASSWORD [later]
//
// Signs in, takes the lock and prints "held <code>"; on the line "release" gives it back and prints
// "released"; ends at the end of its input. With "later" it prints "ready" once signed in and takes the
// lock only on the line "take", so that a test can choose the moment of a save's lock on another PC.
#include "core/prompt.h"
#include "core/server/project_update_lock.h"
#include "core/server/server_call.h"
#include "core/session.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

class Quiet final : public dravik::Prompt {
public:
    using dravik::Prompt::message;
    dravik::PromptAnswer message(const QString&, const QString&, dravik::PromptButtons, dravik::PromptIcon,
        dravik::PromptAnswer defaultAnswer) override
    {
        return defaultAnswer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool later = args.size() == 6 && args[5] == u"later";
    if (args.size() != 5 && !later) {
        std::fprintf(stderr, "usage: update_lock_holder PORT PROJECT USER PASSWORD [later]\n");
        return 2;
    }
    Quiet quiet;
    const dravik::PromptScope scope(quiet);
    dravik::Session& s = dravik::session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = args[1].toInt();
    int type = 0;
    if (!dravik::CServerCall().Login(args[2], args[3], args[4], type)) {
        say(QStringLiteral("failed %1").arg(type));
        return 1;
    }
    s.project = args[2];
    s.userId = args[3];
    s.password = args[4];
    s.userRole = type;
    std::string line;
    if (later) {
        say(QStringLiteral("ready"));
        while (std::getline(std::cin, line) && line != "take") { }
    }
    dravik::ProjectUpdateLock lock = dravik::ProjectUpdateLock::take(dravik::ProjectUpdateLock::Refusal::Quiet);
    say(QStringLiteral("held %1").arg(lock.code()));
    while (std::getline(std::cin, line)) {
        if (line == "release") {
            lock.release();
            say(QStringLiteral("released"));
        }
    }
    return 0;
}
