#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace dravik {

class Session;

// The main frame's Export Calendar and Import Calendar commands without their windows.
class CalendarExchange {
public:
    struct Hooks {
        // The file to export to; empty when the user cancelled.
        std::function<QString(const QString& defaultName)> chooseExportPath;
        // Runs the import dialog; true when it stored a calendar.
        std::function<bool()> runImportDialog;
        std::function<void()> openEditor;
    };

    // True when the text holds at least one of the three holiday sections.
    static bool hasCalendar(const QString& text);

    static void exportCalendar(const Hooks& hooks, const Session& session);
    static void importCalendar(const Hooks& hooks, const Session& session);

private:
    // The stored calendar text; nullopt when the command ends (failure shown).
    static std::optional<QString> readStored(const QString& failureText, const Session& session);
};

} // namespace dravik
