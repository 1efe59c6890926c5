#pragma once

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
        Declined, // the user would not overwrite a calendar that could not be read, or went back to
                  // edit characters the server can't store
        Failed
    };

    // Reads the calendar text; failures are shown.
    // One read of the calendar record: false when the call could not be made, else its result.
    static bool readRecord(QString& text, int& result, const Session& session);
    static LoadOutcome load(QString& text, const Session& session);

    // Stores the text. After a load that did not read the stored calendar, the user is asked first,
    // so that an editor which never saw the stored holidays cannot silently wipe them out.
    // A stored calendar becomes the project's working calendar.
    static SaveOutcome save(const QString& text, LoadOutcome loaded, COpenProject& project, const Session& session);

    // The project's working calendar reads the stored calendar again, and every window whose dates
    // follow it is told.
    static void reloadWorkingCalendar(COpenProject& project, const Session& session);

    static const QString kOverwriteQuestion;
};

} // namespace dravik
