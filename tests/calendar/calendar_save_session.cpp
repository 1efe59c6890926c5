// One session of the program for the tests of overlapping saves: a program of its own, because the
// session is program-wide. It signs in to a stand-in's project as the user it is given and, round by
// round, opens the calendar, adds the holiday it is told, waits for the word to save and saves
// through the calendar's own save, printing what the user would have been told.
//
//   calendar_save_session PORT PROJECT USER PASSWORD
//
// Lines on standard input:
//   open YYYY-MM-DD  reads the calendar as the editor does and adds that date as a holiday; "ready"
//   go               saves; "saved", "refused" (another user's save held the project) or "failed",
//                    then a tab and the messages shown, joined by " | "
//   quit             ends the program
#include "calendar/calendar_store.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/holiday_calendar_text.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace dravik;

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
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: calendar_save_session PORT PROJECT USER PASSWORD\n");
        return 2;
    }
    RecordingPrompt recording;
    const PromptScope scope(recording);
    Session& s = session();
    s.serverHost = QStringLiteral("127.0.0.1");
    s.serverPort = args[1].toInt();
    int type = 0;
    if (!CServerCall().Login(args[2], args[3], args[4], type)) {
        say(QStringLiteral("failed\tsign-in: %1 %2").arg(type).arg(recording.take().join(QStringLiteral(" | "))));
        return 1;
    }
    s.project = args[2];
    s.userId = args[3];
    s.password = args[4];
    s.userRole = type;

    QString read;
    QString text;
    CalendarStore::LoadOutcome loaded = CalendarStore::LoadOutcome::Failed;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command.startsWith(QStringLiteral("open "))) {
            loaded = CalendarStore::load(read, s);
            const QDate day = QDate::fromString(command.mid(5), Qt::ISODate);
            HolidayLists lists = HolidayCalendarText::read(read).lists;
            lists.dated.append(DateHoliday{ day.day(), day.month(), day.year(), QStringLiteral("by ") + s.userId });
            text = HolidayCalendarText::write(lists);
            recording.take();
            say(loaded == CalendarStore::LoadOutcome::Loaded ? QStringLiteral("ready") : QStringLiteral("unread"));
        } else if (command == u"go") {
            const CalendarStore::SaveOutcome outcome
                = CalendarStore::save(read, text, loaded, openProject(), s, nullptr);
            const QStringList told = recording.take();
            const bool refused = told.join(u' ').contains(QStringLiteral("locked by user"));
            const QString word = outcome == CalendarStore::SaveOutcome::Saved ? QStringLiteral("saved")
                : refused                                                     ? QStringLiteral("refused")
                                                                              : QStringLiteral("failed");
            say(word + u'\t' + told.join(QStringLiteral(" | ")));
        } else if (command == u"quit") {
            break;
        }
    }
    return 0;
}
