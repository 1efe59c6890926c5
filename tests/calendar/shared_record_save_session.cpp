// One session of the program for the tests of overlapping saves: a program of its own, because the
// session is program-wide. It signs in to a stand-in's project as the user it is given and, round by
// round, opens one shared record as its window does, makes the change it is told, waits for the word
// to save and saves through that record's own save, printing what the user would have been told.
//
//   shared_record_save_session KIND PORT PROJECT USER PASSWORD
//
// KIND: calendar, risks, resources, phases or details. Lines on standard input:
//   open N   reads the record as its window does and makes change N; "ready", or "unread"
//              calendar   a holiday on the Nth day after 2027-01-04
//              risks      a risk named "risk N"
//              resources  a resource with the id "rN"
//              phases     a phase named "phase N"
//              details    the purpose (N even) or the contract number (N odd) set to "N"
//   go       saves; "saved", "refused" (another user's save held the project) or "failed", then a
//            tab and the messages shown, joined by " | "
//   quit     ends the program
#include "calendar/calendar_store.h"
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

// One record's window as far as the test needs it: open reads and makes change n (false when the
// record could not be read), save saves it as the window's Ok does (true when stored).
struct RecordWindow {
    std::function<bool(int n)> open;
    std::function<bool()> save;
};

RecordWindow calendarWindow()
{
    struct State {
        QString read;
        QString text;
        CalendarStore::LoadOutcome loaded = CalendarStore::LoadOutcome::Failed;
    };
    auto st = std::make_shared<State>();
    return { [st](int n) {
                st->loaded = CalendarStore::load(st->read, session());
                const QDate day = QDate(2027, 1, 4).addDays(n);
                HolidayLists lists = HolidayCalendarText::read(st->read).lists;
                lists.dated.append(
                    DateHoliday{ day.day(), day.month(), day.year(), QStringLiteral("by ") + session().userId });
                st->text = HolidayCalendarText::write(lists);
                return st->loaded == CalendarStore::LoadOutcome::Loaded;
            },
        [st] {
            return CalendarStore::save(st->read, st->text, st->loaded, openProject(), session(), nullptr)
                == CalendarStore::SaveOutcome::Saved;
        } };
}

// As the risk database editor keeps it: the list read, the list edited, and where each was read.
RecordWindow risksWindow()
{
    struct State {
        QList<CRiskRecord> read;
        QList<CRiskRecord> risks;
        QList<int> readAt;
    };
    auto st = std::make_shared<State>();
    return { [st](int n) {
                const RecordRead<QList<CRiskRecord>> read = GetRiskDatabase();
                st->read = read.ok() ? read.value() : QList<CRiskRecord>();
                st->risks = st->read;
                st->readAt.clear();
                int highest = static_cast<int>(st->risks.size());
                for (const CRiskRecord& r : st->risks) {
                    st->readAt.append(static_cast<int>(st->readAt.size()));
                    highest = std::max(highest, r.id);
                }
                CRiskRecord risk;
                risk.id = highest + 1;
                risk.name = QStringLiteral("risk %1").arg(n);
                risk.probability = QStringLiteral("Low");
                st->risks.append(risk);
                st->readAt.append(-1);
                return read.ok();
            },
        [st] {
            QList<CRiskRecord> stored;
            if (SaveRiskDatabase(st->read, st->risks, &stored, st->readAt) != kServerOk)
                return false;
            st->read = st->risks = stored;
            return true;
        } };
}

// As the resources window keeps it: the record's two texts as read, and the two it commits.
RecordWindow resourcesWindow()
{
    struct State {
        QString readResources;
        QString readCosts;
        QString resources;
        QString costs;
    };
    auto st = std::make_shared<State>();
    return { [st](int n) {
                const RecordRead<ReservedTexts> read = ReservedRecordIo::readTexts(kResourceRecord);
                st->readResources = read.ok() ? read.value().rep : QString();
                st->readCosts = read.ok() ? read.value().res : QString();
                QList<CResourceRecord> records = ParseResourceText(st->readResources);
                CResourceRecord added;
                added.id = QStringLiteral("r%1").arg(n);
                added.name = QStringLiteral("resource %1").arg(n);
                added.type = QStringLiteral("P");
                records.append(added);
                st->resources = formatResourceText(records);
                st->costs = st->readCosts;
                return read.ok();
            },
        [st] { return saveResourceRecord(st->readResources, st->readCosts, st->resources, st->costs) == kServerOk; } };
}

// As the phases window keeps it: the database read, and the phases and notes it commits.
RecordWindow phasesWindow()
{
    struct State {
        PhaseDatabase read;
        QList<PhaseRecord> phases;
    };
    auto st = std::make_shared<State>();
    return { [st](int n) {
                const RecordRead<PhaseDatabase> read = GetPhaseDatabase();
                st->read = read.ok() ? read.value() : PhaseDatabase{};
                st->phases = st->read.phases;
                int highest = 0;
                for (const PhaseRecord& p : st->phases)
                    highest = std::max(highest, p.serialNo);
                st->phases.append({ highest + 1, QStringLiteral("phase %1").arg(n), QString(), {} });
                return read.ok();
            },
        [st] {
            int result = 0;
            PhaseDatabase stored;
            if (!SavePhaseDatabase(st->read, st->phases, st->read.notes, result, &stored))
                return false;
            st->read = stored;
            return true;
        } };
}

// The Project Details sheet: the information read at the project's opening, one field typed over.
RecordWindow detailsWindow()
{
    return { [](int n) {
                GetProjectInfo();
                (n % 2 == 0 ? g_projectInfo.purpose : g_projectInfo.contract) = QString::number(n);
                g_projectInfo.modified = true;
                return RecordReadState::projectInfo().has_value();
            },
        [] {
            if (!SaveProjectInfo())
                return false;
            g_projectInfo.modified = false;
            return true;
        } };
}

std::optional<RecordWindow> windowFor(const QString& kind)
{
    if (kind == u"calendar")
        return calendarWindow();
    if (kind == u"risks")
        return risksWindow();
    if (kind == u"resources")
        return resourcesWindow();
    if (kind == u"phases")
        return phasesWindow();
    if (kind == u"details")
        return detailsWindow();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<RecordWindow> window = args.size() == 6 ? windowFor(args[1]) : std::nullopt;
    if (!window) {
        std::fprintf(stderr,
            "usage: shared_record_save_session calendar|risks|resources|phases|details PORT PROJECT USER PASSWORD\n");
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
            const bool refused = told.join(u' ').contains(QStringLiteral("save again once the update is done"));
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
