/*
 * Moves the project's calendar text between the server and the user's files for two menu commands.
 * Both begin with the same read of the stored text, which reports its own failures, so a missing
 * result simply ends the command. What follows depends on whether that text holds a holiday
 * section: export offers the editor when there is none, import asks before replacing when there is
 * one. Windows are reached through the hooks, and a hook that is not set acts like a cancelled
 * step.
 */
#include "calendar/calendar_exchange.h"

#include "calendar/calendar_store.h"
#include "core/files/ansi_text_file.h"
#include "core/text/holiday_calendar_text.h"
#include "core/server/ombrix7_client.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"

namespace dravik {

bool CalendarExchange::hasCalendar(const QString& text)
{
    return HolidayCalendarText::read(text).hasSections();
}

std::optional<QString> CalendarExchange::readStored(const QString& failureText, const Session& session)
{
    QString text;
    int result = 0;
    // False means that no server result was obtained, so result must not be judged.
    if (!CalendarStore::readRecord(text, result, session))
        return std::nullopt;
    if (result == kServerOk)
        return text;
    if (result == kProjectLocked) {
        CServerCall().ShowProjectLockedMessage();
        return QString(); // a refused read leaves nothing to look at
    }
    if (CServerError::isNoConnection(result))
        showMessage(QStringLiteral("Could not established connection with Quorvex Server.\n"
                                   "Please check help for trouble shooting."),
            PromptIcon::None);
    else
        showMessage(failureText.arg(result), PromptIcon::Information);
    return std::nullopt;
}

void CalendarExchange::exportCalendar(const Hooks& hooks, const Session& session)
{
    const std::optional<QString> text
        = readStored(QStringLiteral("Could not export Calendar, server returned error number %1"), session);
    if (!text)
        return;
    if (!hasCalendar(*text)) {
        if (prompt().message(QString(),
                QStringLiteral("Could not export Calendar.\nThere were no holidays found in your Calendar, Would "
                               "you like to set it now?"),
                PromptButtons::YesNo, PromptIcon::Information)
                == PromptAnswer::Yes
            && hooks.openEditor)
            hooks.openEditor();
        return;
    }
    // For a project named Alpha the suggested name is "Alpha.cal". An empty path writes nothing.
    const QString path
        = hooks.chooseExportPath ? hooks.chooseExportPath(session.project + QStringLiteral(".cal")) : QString();
    if (!path.isEmpty())
        AnsiTextFile::write(path, *text);
}

void CalendarExchange::importCalendar(const Hooks& hooks, const Session& session)
{
    const std::optional<QString> text
        = readStored(QStringLiteral("Could not import Calendar, server returned error number %1"), session);
    if (!text)
        return;
    // Anything but an explicit Yes ends the command before the dialog is run.
    if (hasCalendar(*text)
        && prompt().message(QString(),
               QStringLiteral("Tembrel has found that you already have an existing calendar, If you import Calendar "
                              "the existing calendar will get over written.\nDo you want to continue importing "
                              "calendar?"),
               PromptButtons::YesNo, PromptIcon::None, PromptAnswer::No)
            != PromptAnswer::Yes)
        return;
    // The editor opens only after the dialog reports a stored calendar, so the user sees what was
    // just imported.
    if (hooks.runImportDialog && hooks.runImportDialog() && hooks.openEditor)
        hooks.openEditor();
}

} // namespace dravik
