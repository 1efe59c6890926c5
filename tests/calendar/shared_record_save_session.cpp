// One session of the program for the tests of overlapping saves: a program of its own, because the
// session is program-wide. It signs in to a stand-in's project as the user it is given and, round by
// round, opens one shared record as its window does, makes the change it is told, waits for the word
// to save and saves through that record's own save, printing what the user would have been told.
//
//   shared_record_save_session KIND PORT PROJECT USER PASSWORD
//
// KIND: calendar, risks, resources, phases, details or risklog. Lines on standard input:
//   open N   reads the record as its window does and makes change N; "ready", or "unread"
//              calendar   a holiday on the Nth day after 2027-01-04
//              risks      a risk named "risk N"
//              resources  a resource with the id "rN"
//              phases     a phase named "phase N"
//              details    the purpose (N even) or the contract number (N odd) set to "N"
//              risklog    the plan save's risk-log event, its risks named "event N"
//   go       saves; "saved", "refused" (another user's save held the project) or "failed", then a
//            tab and the messages shown, joined by " | "
//   quit     ends the program
#include "tests/calendar/shared_record_windows.h"
#include "core/model/open_project.h"
#include "core/model/phase_record.h"
#include "core/model/project_info_record.h"
#include "core/model/record_read_state.h"
#include "core/model/resource_record.h"
#include "core/model/risk_record.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/holiday_calendar_text.h"
#include "core/text/resource_text.h"
#include "serverapi/wire/result_codes.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

using namespace dravik;
using recordwindows::RecordWindow;
using recordwindows::windowFor;

// Answers every box as nobody there would (the choice that changes nothing) and keeps its text.
class RecordingPrompt final : public Prompt {
public:
    using Prompt::message;
    PromptAnswer message(
        const QString&, const QString& text, PromptButtons buttons, PromptIcon, PromptAnswer defaultAnswer) override
    {
        m_texts.append(QString(text).replace(u'\n', u' '));
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : defaultAnswer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList take() { return std::exchange(m_texts, {}); }

private:
    QStringList m_texts;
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
    const QStringList args = app.arguments();
    const std::optional<RecordWindow> window = args.size() == 6 ? windowFor(args[1]) : std::nullopt;
    if (!window) {
        std::fprintf(stderr,
            "usage: shared_record_save_session calendar|risks|resources|phases|details|risklog PORT PROJECT USER "
            "PASSWORD\n");
        return 2;
    }
    RecordingPrompt recording;
    const PromptScope scope(recording);
    Session& s = session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = args[2].toInt();
    int type = 0;
    if (!CServerCall().Login(args[3], args[4], args[5], type)) {
        say(QStringLiteral("failed\tsign-in: %1 %2").arg(type).arg(recording.take().join(QStringLiteral(" | "))));
        return 1;
    }
    s.project = args[3];
    s.userId = args[4];
    s.password = args[5];
    s.userRole = type;

    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command.startsWith(QStringLiteral("open "))) {
            const bool read = window->open(command.mid(5).toInt());
            recording.take();
            say(read ? QStringLiteral("ready") : QStringLiteral("unread"));
        } else if (command == u"go") {
            const bool saved = window->save();
            const QStringList told = recording.take();
            const QString all = told.join(u' ');
            // A record's save keeps its change for another save, and so the risk log keeps its event.
            const bool refused = all.contains(QStringLiteral("save again once the update is done"))
                || (all.contains(QStringLiteral("to be recorded in the risk log"))
                    && (all.contains(QStringLiteral("being updated by user"))
                        || all.contains(QStringLiteral("Another user is updating"))));
            const QString word = saved ? QStringLiteral("saved")
                : refused              ? QStringLiteral("refused")
                                       : QStringLiteral("failed");
            say(word + u'\t' + told.join(QStringLiteral(" | ")));
        } else if (command == u"quit") {
            break;
        }
    }
    return 0;
}
