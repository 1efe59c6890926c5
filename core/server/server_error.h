#pragma once

#include <QString>

namespace dravik {

// Turns a result code of a server call into the message the user reads: the code's sentence, then
// either the code's number or a pointer to the help for the codes that mean "no connection".
class CServerError {
public:
    // Fills text with the message of code; with show exactly 1 also shows it in a box with the
    // information icon. Always returns 1.
    int ReportServerError(long code, int show, QString& text) const;

    // The message alone.
    static QString message(long code);
    // Whether code has a sentence of its own; a number without one says nothing a user can read.
    static bool hasSentence(long code);
    // The codes that mean the module could not reach the server or lost the connection.
    static bool isNoConnection(long code);
};

} // namespace dravik
