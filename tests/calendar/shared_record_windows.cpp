/*
 * Builds, for a named kind of shared record, a pair of closures that read the record with one
 * change added and then save it. For most kinds both closures share one heap-allocated state,
 * which open fills with the record as read and with the edited version. Save passes both versions
 * on, so the record's own save can tell what was changed here from what was stored before. The
 * project details use the program-wide project information instead, and the risk log keeps just an
 * event number and a waiting flag. Open has to come before save, because save works on whatever
 * the last open left behind.
 */
#include "tests/calendar/shared_record_windows.h"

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
#include "risks/risk_step.h"
#include "serverapi/wire/result_codes.h"

#include <QDate>

#include <algorithm>
#include <memory>

namespace dravik::recordwindows {

namespace {

RecordWindow calendarWindow()
{
    // The text as read stays apart from the edited text, and the load's outcome is kept because
    // the save takes all three.
    struct State {
        QString read;
        QString text;
        CalendarStore::LoadOutcome loaded = CalendarStore::LoadOutcome::Failed;
    };
    // A shared pointer, because std::function copies its closure: open and save, and copies of
    // either, must still see the same state.
    auto st = std::make_shared<State>();
    return { [st](int n) {
                st->loaded = CalendarStore::load(st->read, session());
                // Counted in calendar days, so month ends are crossed: n = 0 gives 4 January 2027
                // and n = 30 gives 3 February 2027.
                const QDate day = QDate(2027, 1, 4).addDays(n);
                HolidayLists lists = HolidayCalendarText::read(st->read).lists;
                lists.dated.append(
                    DateHoliday{ day.day(), day.month(), day.year(), QStringLiteral("by ") + session().userId });
                st->text = HolidayCalendarText::write(lists);
                // The edit is prepared even after a load that did not succeed; the caller learns
                // of it here, and save passes the same outcome on.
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
    // readAt runs parallel to risks: entry i is the position risk i had in the list as read, or -1
    // for a risk added since. Whatever adds to one list must add to the other.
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
                // Starting from the count as well as the ids makes the new id larger than both.
                // Three risks with ids 1, 2 and 7 give 8; three risks that all have id 0 give 4.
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
            // A refused or failed save returns before read and risks are replaced, so a second
            // save without a new open sends the same change again.
            QList<CRiskRecord> stored;
            if (SaveRiskDatabase(st->read, st->risks, &stored, st->readAt) != kServerOk)
                return false;
            st->read = st->risks = stored;
            return true;
        } };
}

// As the resources window keeps it: the record's two texts as read, and the two it saves.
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
                // After a failed read the texts are empty and the new resource is the only one
                // added to them; the false returned by open is the sign not to save.
                st->readResources = read.ok() ? read.value().rep : QString();
                st->readCosts = read.ok() ? read.value().res : QString();
                QList<CResourceRecord> records = ParseResourceText(st->readResources);
                CResourceRecord added;
                added.id = QStringLiteral("r%1").arg(n);
                added.name = QStringLiteral("resource %1").arg(n);
                added.type = QStringLiteral("P");
                records.append(added);
                st->resources = formatResourceText(records);
                // The costs go back exactly as read, so the resource text is the only one of the
                // two that differs.
                st->costs = st->readCosts;
                return read.ok();
            },
        [st] { return saveResourceRecord(st->readResources, st->readCosts, st->resources, st->costs) == kServerOk; } };
}

// As the phases window keeps it: the database read, and the phases and notes it saves.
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
                // Zero makes the first phase of an empty database number 1; with serial numbers 2
                // and 5 the new phase gets 6, and the gap is not filled.
                int highest = 0;
                for (const PhaseRecord& p : st->phases)
                    highest = std::max(highest, p.serialNo);
                st->phases.append({ highest + 1, QStringLiteral("phase %1").arg(n), QString(), {} });
                return read.ok();
            },
        [st] {
            int result = 0;
            PhaseDatabase stored;
            // The notes are passed as they were read, so the added phase is the only change. The
            // state takes over the stored database after success, and a failure leaves the change
            // in place for another save.
            if (!SavePhaseDatabase(st->read, st->phases, st->read.notes, result, &stored))
                return false;
            st->read = stored;
            return true;
        } };
}

// The Project Details sheet: the information read at the project's opening, one field typed over.
RecordWindow detailsWindow()
{
    // Captures nothing, since the record lives in g_projectInfo; two windows of this kind
    // therefore work on the same data. For example, 4 sets the purpose to "4" and 3 sets the
    // contract to "3".
    return { [](int n) {
                GetProjectInfo();
                (n % 2 == 0 ? g_projectInfo.purpose : g_projectInfo.contract) = QString::number(n);
                // The field is assigned directly, so the flag is set by hand; save clears it only
                // after success, which keeps a failed change marked.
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

// The plan save's last step once a baseline exists: the risks-occurred dialog names "event N", and the
// step appends that event to the risk log. Stored when the step told the user nothing. An event it told
// as waiting is kept for the next save, which the next Ok is: it appends what was kept, and logs nothing
// of its own.
RecordWindow riskLogWindow()
{
    struct State {
        int event = 0;
        bool waiting = false;
    };
    auto st = std::make_shared<State>();
    // Nothing is read here, so open cannot fail. Clearing waiting makes the next save run the step
    // with the new event instead of appending a kept one.
    return { [st](int n) {
                st->event = n;
                st->waiting = false;
                return true;
            },
        [st] {
            int told = 0;
            // Has to live while the step runs, because the count it raises is the only sign of
            // failure used below.
            const PromptAside counting([&told] { ++told; }, [] {});
            RiskStep step([st](const PlanSaveChanges&) { return QStringLiteral("event %1").arg(st->event); });
            if (st->waiting)
                step.appendKept();
            else
                step.run(PlanSaveChanges{});
            // With one message, told is 1: save returns false and the next save calls appendKept.
            // Once that passes silently, waiting is false again.
            st->waiting = told > 0;
            return told == 0;
        } };
}

} // namespace

// The match is exact, including case. A successful call builds a new window, so state held by an
// earlier window of the same kind is not carried over.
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
    if (kind == u"risklog")
        return riskLogWindow();
    return std::nullopt;
}

} // namespace dravik::recordwindows
