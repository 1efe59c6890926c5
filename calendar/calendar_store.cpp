#include "calendar/calendar_store.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/text/date_helpers.h"
#include "core/text/holiday_calendar_text.h"
#include "core/server/ombrix7_client.h"
#include "core/model/open_project.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/model/work_calendar.h"

namespace dravik {

const QString CalendarStore::kOverwriteQuestion
    = QStringLiteral("The stored calendar could not be read, so the holidays shown here may not be all of it.\n"
                     "Do you want to overwrite the stored calendar with them?");

namespace {

// The question naming the characters of the holidays' comments that the server can't store, each by
// its holiday.
CodePageCheck storableTextsCheck(const QString& text)
{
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
    text.clear();
    QString message;
    CServerError().ReportServerError(result, 1, message);
    return LoadOutcome::Failed;
}

CalendarStore::SaveOutcome CalendarStore::save(
    const QString& text, LoadOutcome loaded, COpenProject& project, const Session& session)
{
    if (loaded != LoadOutcome::Loaded
        && prompt().message(QString(), kOverwriteQuestion, PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
            != PromptAnswer::Yes)
        return SaveOutcome::Declined;
    const CodePageCheck check = storableTextsCheck(text);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return SaveOutcome::Declined;
    const CodePageConsentScope agreed(*consent);

    const std::optional<int> result
        = ReservedRecordIo::write(kCalendarRecord, text, QString(), QString(), ReservedRecordIo::kRep);
    if (!result)
        return SaveOutcome::Failed;
    if (*result == kServerOk) {
        showMessage(QStringLiteral("The Calender was saved"), PromptIcon::Information);
        reloadWorkingCalendar(project, session);
        return SaveOutcome::Saved;
    }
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

void CalendarStore::reloadWorkingCalendar(COpenProject& project, const Session& session)
{
    const Session& s = session;
    project.workCalendar().LoadFromServer(s.serverHost, s.serverPort, s.project, s.userId, s.password);
    project.announceCalendarChanged();
}

} // namespace dravik
