#pragma once

#include <QString>
#include <QStringList>

namespace dravik {

// The start-up command line as words. The line is trimmed and then cut at every single blank, so
// two blanks in a row give an empty word; every word is counted, only the first five are kept.
struct CommandLine {
    static constexpr int kMaxWords = 5;
    // Exactly this many words ask for the direct login to the project named by the third.
    static constexpr int kDirectLoginWords = 5;

    int count = 0;
    QStringList words; // at most kMaxWords

    static CommandLine split(const QString& line);
    // The words the system passed, joined by blanks as they stood on the command line.
    static CommandLine fromArguments(const QStringList& arguments);

    bool isDirectLogin() const { return count == kDirectLoginWords; }
    bool isEmpty() const { return count == 0; }
    QString project() const { return words.value(2); }
};

} // namespace dravik
