#pragma once

#include <QString>

#include "shell/command_line.h"

namespace dravik {

// The first sign-in of start-up with the built-in administrator account, chosen by the command
// line: five words log in to the project named by the third; any other count lists the projects
// and picks the only plan of this program when there is exactly one.
class FirstSignIn {
public:
    static const QString kNotQuorvexServer;
    static const QString kIncompatibleServer;
    static const QString kServerNotRunning;
    static const QString kLocalHost; // "127.0.0.1"

    // What the direct login's answer means for start-up.
    enum class Direct {
        LoggedIn, // user type 1 to 20: automatic login with the account
        AskInDialog, // a larger answer: the login dialog asks, without automatic login
        NotQuorvex, // -308
        Incompatible, // -4, -5
        NotRunning, // every other failure
    };
    static Direct decideDirect(bool callSucceeded, int result);
    // The message a refusal shows; empty for the two outcomes that go on.
    static QString messageFor(Direct outcome);

    // Runs the sign-in, setting the session; false (after its message) ends start-up.
    static bool run(const CommandLine& line);

private:
    static bool runDirect(const QString& project);
    static bool runListing();
};

} // namespace dravik
