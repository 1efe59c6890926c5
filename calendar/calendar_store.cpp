/*
 * Reads the calendar record, judges changed calendars and writes them back without losing what
 * other sessions stored meanwhile. A save needs the text as it was first read as well as the
 * edited text, because the two are compared holiday by holiday through the entries defined here.
 * Before a write, the comments are checked for characters the server can't store and the calendar
 * is tested against the plan. A successful save ends by reloading the open project's working
 * calendar.
 */
#include "calendar/calendar_store.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/text/date_helpers.h"
#include "core/text/holiday_calendar_text.h"
#include "core/server/ombrix7_client.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/record_read.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/model/work_calendar.h"

namespace dravik {

namespace {

// The question naming the characters of the holidays' comments that the server can't store, each by
// its holiday.
CodePageCheck storableTextsCheck(const QString& text)
{
    // Each comment is added under a label that leads the user to it, such as "Holiday on Sundays,
    // Comment" for a Sunday holiday.
    CodePageCheck check;
    const HolidayLists lists = HolidayCalendarText::read(text).lists;
    const QString comment = QStringLiteral(", Comment");
    for (const YearlyHoliday& h : lists.yearly)
        check.add(QStringLiteral("Holiday every %1 %2").arg(MonthName(h.month)).arg(h.day) + comment, h.comment);
    for (const MonthlyHoliday& h : lists.monthly)
        check.add(QStringLiteral("Holiday on %1s").arg(WeekdayName(h.weekday)) + comment, h.comment);
    for (const DateHoliday& h : lists.dated)
        check.add(
            QStringLiteral("Holiday %1 %2, %3").arg(MonthName(h.month)).arg(h.day).arg(h.year) + comment, h.comment);
    // Whatever the lists did not take in is still stored.
    if (check.isEmpty())
        check.add(QStringLiteral("Calendar"), text);
    return check;
}

} // namespace

bool CalendarStore::readRecord(QString& text, int& result, const Session& session)
{
    // The return value tells whether the server could be called, and result tells what it
    // answered. The callback returns true even for an error code, so callers must check both.
    return CServerCall::withClient<IOmbrix7>([&](IOmbrix7& client) {
        const Session& s = session;
        QString res;
        QString ver;
        result = client.ReadReportDetails(s.project, s.userId, s.password, kCalendarRecord, &text, &res, &ver);
        return true;
    });
}

CalendarStore::LoadOutcome CalendarStore::load(QString& text, const Session& session)
{
    text.clear();
    int result = 0;
    if (!readRecord(text, result, session))
        return LoadOutcome::Failed;
    if (result == kServerOk)
        return LoadOutcome::Loaded;
    if (result == kProjectLocked) {
        CServerCall().ShowProjectLockedMessage();
        return LoadOutcome::Locked;
    }
    // The call was given text to fill, so it is emptied again to keep a failed read from passing
    // on part of an answer.
    text.clear();
    showMessage(recordReadFailureText(QStringLiteral("calendar"), CServerError::message(result)), PromptIcon::Warning);
    return LoadOutcome::Failed;
}

QString CalendarStore::refusal(const COpenProject& project, const QString& text)
{
    // The text is tried in a calendar of its own, so the project's working calendar is untouched
    // whatever the verdict. An empty return means the calendar is acceptable.
    CWorkCalendar candidate;
    candidate.loadFromText(text);
    if (!candidate.hasWorkingDay())
        return QStringLiteral("The calendar leaves no working day: every day of the year is one of its holidays.");
    return project.calendarRefusal(candidate);
}

RecordEntries CalendarStore::holidayEntries()
{
    // An entry's key says which holiday it is and its text holds what may change about it. A
    // holiday on March 5, 2002 with the comment "Trip" becomes the key "D 2002 3 5" and the text
    // "Trip". split, join and name must agree on this key layout.
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        const HolidayLists lists = HolidayCalendarText::read(text).lists;
        for (const YearlyHoliday& h : lists.yearly)
            list.append(RecordEntry{ QStringLiteral("Y %1 %2").arg(h.month).arg(h.day), h.comment });
        // The week flags go into the text, not the key, so choosing other weeks for a weekday
        // changes its entry instead of making a second one. Flags starting 1, 0, 1 are written
        // "101..." followed by a blank and the comment. Each flag must stay a single digit,
        // because join reads one character per flag.
        for (const MonthlyHoliday& h : lists.monthly) {
            QString flags;
            for (int f : h.weekFlags)
                flags += QString::number(f);
            list.append(RecordEntry{ QStringLiteral("M %1").arg(h.weekday), flags + u' ' + h.comment });
        }
        for (const DateHoliday& h : lists.dated)
            list.append(RecordEntry{ QStringLiteral("D %1 %2 %3").arg(h.year).arg(h.month).arg(h.day), h.comment });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        HolidayLists lists;
        // Entries are sorted back into the three lists by the letter that starts the key; one with
        // any other letter is left out of the written text.
        for (const RecordEntry& e : list) {
            const QStringList key = e.key.split(u' ');
            if (key.value(0) == u"Y") {
                lists.yearly.append(YearlyHoliday{ key.value(1).toInt(), key.value(2).toInt(), e.text });
            } else if (key.value(0) == u"M") {
                MonthlyHoliday h;
                h.weekday = key.value(1).toInt();
                // Only the first blank separates flags from comment, so a comment such as "Market
                // day" keeps its own blank. If there are fewer digits than flags, the rest become
                // 0, because toInt gives 0 for an empty string.
                const QString flags = e.text.section(u' ', 0, 0);
                for (int i = 0; i < int(h.weekFlags.size()); ++i)
                    h.weekFlags[i] = flags.mid(i, 1).toInt();
                h.comment = e.text.section(u' ', 1);
                lists.monthly.append(h);
            } else if (key.value(0) == u"D") {
                // The key runs year, month, day and is read back to front: "D 2002 3 5" yields 5,
                // 3, 2002.
                lists.dated.append(
                    DateHoliday{ key.value(3).toInt(), key.value(2).toInt(), key.value(1).toInt(), e.text });
            }
        }
        return HolidayCalendarText::write(lists);
    };
    // Turns a key back into words for the user: "D 2002 3 5" gives "Holiday March 5, 2002".
    entries.name = [](const QString& key) {
        const QStringList k = key.split(u' ');
        if (k.value(0) == u"Y")
            return QStringLiteral("Holiday every %1 %2").arg(MonthName(k.value(1).toInt())).arg(k.value(2));
        if (k.value(0) == u"M")
            return QStringLiteral("Holiday on %1s").arg(WeekdayName(k.value(1).toInt()));
        return QStringLiteral("Holiday %1 %2, %3").arg(MonthName(k.value(2).toInt())).arg(k.value(3), k.value(1));
    };
    return entries;
}

CalendarStore::SaveOutcome CalendarStore::save(const QString& read, const QString& text, LoadOutcome loaded,
    COpenProject& project, const Session& session, QString* stored)
{
    // Without a successful load, the text in read is not a true starting point for the merge, and
    // holidays on the server could be taken for removed ones.
    if (loaded != LoadOutcome::Loaded)
        return SaveOutcome::Declined;
    const CodePageCheck check = storableTextsCheck(text);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return SaveOutcome::Declined;
    // A named object, so that the consent lasts until the function returns and covers the save
    // below.
    const CodePageConsentScope agreed(*consent);

    SharedRecordSave merge = SharedRecordSave::reserved(
        kCalendarRecord, QStringLiteral("calendar"), ReservedRecordIo::kRep, { holidayEntries() }, QString());
    // A calendar the plan cannot follow is never stored: the plan and the calendar stay as they were.
    merge.setWriteCheck([&project](const QStringList& texts) {
        // Judges the text handed over by the save, which after a merge may differ from the one
        // edited here. An empty reason stays empty, since adding the sentence to it would turn
        // approval into a refusal.
        const QString why = refusal(project, texts.value(0));
        return why.isEmpty() ? why : why + QStringLiteral(" The calendar was not saved.");
    });
    // The first list is the state the user started from, the second the state wanted now; the
    // difference is the user's own change.
    const SharedRecordSave::Outcome outcome = merge.save({ read }, { text });
    if (outcome.kind == SharedRecordSave::Outcome::Kind::ReadFailed) {
        showMessage(recordReadFailureText(QStringLiteral("calendar"), outcome.reason), PromptIcon::Warning);
        return SaveOutcome::Failed;
    }
    // Handed back ahead of the checks below, so the caller can take the stored text as the
    // starting point of its next save.
    if (outcome.saved() && stored)
        *stored = outcome.stored.value(0);
    // Another user's save held the project, or other sessions' saves kept coming while the user was
    // asked: the user was told, and the window keeps its holidays.
    if (outcome.lockRefused || outcome.stopped || outcome.notCalled)
        return SaveOutcome::Failed;
    if (outcome.saved()) {
        // Only a calendar that was written is said to be saved; the server may already have held it.
        if (outcome.written)
            showMessage(QStringLiteral("The Calender was saved"), PromptIcon::Information);
        // Reloaded even if nothing had to be written, because the server's calendar may still
        // differ from the one in the open project.
        reloadWorkingCalendar(project, session, PlanDates::Drawn);
        return SaveOutcome::Saved;
    }
    // The code is used without a test, so each outcome that carries none must have returned above.
    // A new kind of outcome without a code needs its own return before this line.
    const std::optional<int> result = outcome.code;
    if (*result == kProjectLocked) {
        CServerCall().ShowProjectLockedMessage();
    } else if (CServerError::isNoConnection(*result)) {
        showMessage(QStringLiteral("Could not established connection with Quorvex Server.\n"
                                   "Please check help for trouble shooting."),
            PromptIcon::None);
    } else {
        showMessage(QStringLiteral("The Calender could not be saved, the server returned error %1").arg(*result),
            PromptIcon::Information);
    }
    return SaveOutcome::Failed;
}

void CalendarStore::reloadWorkingCalendar(COpenProject& project, const Session& session, PlanDates planDates)
{
    const Session& s = session;
    // Called while the project still holds its previous calendar; the next line refills that same
    // object.
    project.keepCalendarDatedBy();
    project.workCalendar().LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password);
    // Exactly one of the two announcements is made, and only after the load, so whoever reacts to
    // it finds the reloaded calendar.
    if (planDates == PlanDates::Follow)
        project.announceCalendarChanged();
    else
        project.announceCalendarReloaded();
}

} // namespace dravik
