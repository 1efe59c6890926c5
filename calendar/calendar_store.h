#pragma once

#include "core/model/shared_record_merge.h"

#include <QString>

namespace dravik {

class COpenProject;
class Session;

// The project's calendar record on the server: reading it for the editor, storing the editor's text,
// and what follows a stored calendar (the working calendar reloads and the windows hear of it).
class CalendarStore {
public:
    enum class LoadOutcome {
        Loaded, // the stored calendar is what the editor shows
        Locked, // the project is locked: whatever text came back was read
        Failed // nothing could be read; the editor starts empty
    };
    enum class SaveOutcome {
        Saved,
        Declined, // the stored calendar was not read, so nothing is written over it; or the user went
                  // back to edit characters the server can't store
        Failed
    };

    // One read of the calendar record: false when the call could not be made, else its result.
    static bool readRecord(QString& text, int& result, const Session& session);
    // Reads the calendar text; a failure is told, naming the calendar and why.
    static LoadOutcome load(QString& text, const Session& session);

    // Why a calendar text may not become the project's calendar, empty when it may: a calendar that
    // leaves no working day, or one by which the plan would date a task where no record can carry it
    // or could not work out its dates. The editor's save and the import both ask it before they write.
    static QString refusal(const COpenProject& project, const QString& text);

    // The holidays' entries for a merge, each holiday by its date (or weekday).
    static RecordEntries holidayEntries();

    // Stores the text, merged holiday by holiday with what the server holds now (read: the text the
    // editor loaded; a holiday both sides changed is asked about); stored, when given, gets what the
    // server then holds. Nothing is written after a load that did not read the stored calendar, so
    // that an editor which never saw the stored holidays cannot wipe them out. A stored calendar
    // becomes the project's working calendar; the plan's dates are left to the editor's Ok.
    static SaveOutcome save(const QString& read, const QString& text, LoadOutcome loaded, COpenProject& project,
        const Session& session, QString* stored = nullptr);

    // The project's working calendar reads the stored calendar again, and every window whose dates
    // follow it is told (Follow), or only the windows that draw it (Drawn).
    enum class PlanDates {
        Follow,
        Drawn
    };
    static void reloadWorkingCalendar(
        COpenProject& project, const Session& session, PlanDates planDates = PlanDates::Follow);
};

} // namespace dravik
