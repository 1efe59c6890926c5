/*
 * Takes a calendar file from the user's choice to the server in two steps. Opening a file
 * normalizes its line ends, tests its tag structure and builds the preview; importing then checks
 * the accepted text against the plan and writes it as the calendar record. The accepted text and
 * its path are the state that links the steps, and an empty path means that no file has been
 * accepted yet. After a successful write the open project reloads its working calendar.
 */
#include "calendar/calendar_import.h"

#include <QFileInfo>

#include "core/files/ansi_text_file.h"
#include "calendar/calendar_store.h"
#include "calendar/holiday_names.h"
#include "core/text/holiday_calendar_text.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"

namespace dravik {

namespace {

bool isTag(const QString& line, const char* tag)
{
    // The whole line must match, in either case of letters; a trailing blank is enough to make it
    // fail.
    return line.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

// The calendar tag first, then the sections in their fixed order at their fixed places, each one
// closed by its end tag. A line where a section was expected but is not passes over it.
bool hasCalendarStructure(const QString& text)
{
    // A final line end makes split return an extra empty string, which is dropped so that it does
    // not pass for a line: "A\n" counts as one line.
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    if (lines.isEmpty() || !isTag(lines.first(), "<CALENDER>"))
        return false;
    struct Section {
        const char* open;
        const char* close;
    };
    const Section sections[]
        = { { "<YEARLY>", "<ENDYEARLY>" }, { "<MONTHLY>", "<ENDMONTHLY>" }, { "<OTHER>", "<ENDOTHER>" } };
    qsizetype next = 1;
    int found = 0;
    for (const Section& section : sections) {
        if (next >= lines.size())
            break;
        // The line is used up whether or not it matches. With an ordinary line in the yearly
        // place, a monthly section after it is still found. If "<MONTHLY>" follows the calendar
        // tag directly, the yearly step uses it up, the monthly step sees the line after it, and
        // the section is not counted.
        if (!isTag(lines[next++], section.open))
            continue;
        // Lines inside a section are not examined here, only passed until the end tag. Running out
        // of lines first rejects the whole text, even if an earlier section was complete.
        bool closed = false;
        while (next < lines.size() && !closed)
            closed = isTag(lines[next++], section.close);
        if (!closed)
            return false;
        ++found;
    }
    return found > 0;
}

} // namespace

std::optional<QString> CalendarImport::calendarTextOf(const QString& fileText)
{
    QString text = fileText;
    // Must come before the structure test, which splits at "\n" and would otherwise compare tags
    // with a "\r" still attached.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!hasCalendarStructure(text))
        return std::nullopt;
    return text;
}

CalendarImport::Preview CalendarImport::previewOf(const QString& calendarText)
{
    Preview preview;
    // The preview is built by the same reader that the calendar store uses, from the text that
    // would be stored rather than from the raw file.
    const HolidayLists lists = HolidayCalendarText::read(calendarText).lists;
    for (const YearlyHoliday& h : lists.yearly)
        preview.yearly.append(HolidayNames::dayOfMonthText(h.day, h.month));
    for (const MonthlyHoliday& h : lists.monthly)
        preview.weekly.append(
            QStringLiteral("%1's - ").arg(HolidayNames::WeekdayName(h.weekday)) + HolidayNames::weeksText(h.weekFlags));
    for (const DateHoliday& h : lists.dated)
        preview.other.append(HolidayNames::dateText(h.day, h.month, h.year));
    return preview;
}

bool CalendarImport::openFile(const QString& path)
{
    // Emptied before any check, so that a failed choice never leaves the holidays of an earlier
    // file on show.
    m_preview = {};
    if (path.isEmpty())
        return false;
    QString refusal;
    const std::optional<QString> fileText = AnsiTextFile::read(path, &refusal);
    if (!fileText) {
        // A file that is there but can't be used is named with the reason; one that is gone is not.
        const QFileInfo info(path);
        // For a link whose target is gone, exists() is false; isSymLink() keeps it among the files
        // that are there, so the reader's reason is shown.
        showMessage(info.exists() || info.isSymLink() ? refusal : QStringLiteral("Could not open and read the file"),
            PromptIcon::Information);
        return false;
    }
    const std::optional<QString> text = calendarTextOf(*fileText);
    if (!text) {
        showMessage(QStringLiteral("This file does not contain calendar information"), PromptIcon::Information);
        return false;
    }
    // Text and path are set together, only after both the read and the structure test have passed,
    // so they belong to the same file.
    m_text = *text;
    m_path = path;
    m_preview = previewOf(m_text);
    return true;
}

bool CalendarImport::import()
{
    // The path serves as the mark of an accepted file, since openFile sets it only on success.
    if (m_path.isEmpty()) {
        showMessage(QStringLiteral("Please choose a file before trying to import"), PromptIcon::Information);
        return false;
    }
    // Checked before anything is written: a calendar the plan cannot follow never reaches the server.
    if (const QString why = CalendarStore::refusal(*m_project, m_text); !why.isEmpty()) {
        showMessage(QStringLiteral("The calendar of %1 cannot be imported. %2 The calendar and the plan were left as "
                                   "they were.")
                        .arg(QFileInfo(m_path).fileName(), why),
            PromptIcon::Warning);
        return false;
    }
    // No value means there is no server code to judge, so the import ends without the messages
    // below.
    const std::optional<int> result
        = ReservedRecordIo::write(kCalendarRecord, m_text, QString(), QString(), ReservedRecordIo::kRep);
    if (!result)
        return false;
    if (*result == kServerOk) {
        showMessage(QStringLiteral("The Calender was imported"), PromptIcon::Information);
        CalendarStore::reloadWorkingCalendar(*m_project, *m_session);
        return true;
    }
    if (*result == kProjectLocked)
        CServerCall().ShowProjectLockedMessage();
    else if (CServerError::isNoConnection(*result))
        showMessage(QStringLiteral("Could not established connection with Quorvex Server.\n"
                                   "Please check help for trouble shooting."),
            PromptIcon::Information);
    else
        showMessage(QStringLiteral("The Calender could not be imported, the server returned error %1").arg(*result),
            PromptIcon::Information);
    return false;
}

} // namespace dravik
