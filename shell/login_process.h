#pragma once

#include <QString>

#include <functional>

namespace dravik {

// What the login dialog's OK does once the user has chosen a project: log in, close the previous
// project's windows, set the session and reload what belongs to the project.
class LoginProcess {
public:
    static const QString kNotAuthorised; // "You are not an authorised user of Tembrel"
    static const QString kResponseTemplateFile; // "resp.tpt"
    static const QString kReviewTemplateFile; // "revw.tpt"

    // What the windows around the login do for it.
    struct Hooks {
        // Asks the open documents to save (the plan's question) and closes them; false when the
        // user cancelled, and then nothing was closed.
        std::function<bool()> closeDocuments;
        // Shows the login line in the status bar.
        std::function<void(const QString&)> showLoginLine;
        // Forgets the task-report documents and the frame's cached lists.
        std::function<void()> resetAfterLogin;
    };

    // The user types the program serves: 1, 2, 3, 8, 9 and 16.
    static bool isAuthorisedType(int userType);
    static QString roleName(int userType);
    static QString loginLine(const QString& userId, const QString& project, const QString& host, int userType);

    // Logs in; false when the user stays in the dialog (refusal, unknown user type, cancelled save).
    // dvkFolder receives the template copies.
    static bool run(const QString& project, const QString& userId, const QString& password, bool savePassword,
        const QString& dvkFolder, const Hooks& hooks);

    // The working copies of the response and review templates in dvkFolder, which the status
    // change window reads; a file that can't be written is skipped.
    static void writeTemplateFiles(const QString& dvkFolder, const QString& response, const QString& review);

    // Forgets everything of the previous project that a save could otherwise write into the next
    // one: tasks, deleted report numbers, project information, rights and calendar.
    static void clearProjectState();
};

} // namespace dravik
