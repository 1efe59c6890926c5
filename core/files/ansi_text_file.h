#pragma once

#include <QString>

#include <optional>

namespace dravik {

// The program's 8-bit exchange files (calendars, risk databases, resource lists): a stored text of the
// server byte for byte, in the Windows-1252 code page the server keeps its texts in.
class AnsiTextFile {
public:
    enum class WriteOutcome {
        Written,
        Declined, // the text holds characters the code page lacks and the user went back: nothing written
        Failed // the user has been told; a file that was there is left as it was
    };

    // The text up to its first zero byte; nullopt when the file can't be read, with a message naming
    // the file and why in refusal for the user. A path that names no regular file (a folder, a pipe,
    // a device) is refused without waiting, and a file too large for the kind before it is read.
    static std::optional<QString> read(const QString& path, QString* refusal = nullptr);

    // Writes the file whole or not at all. Characters the code page lacks are named to the user
    // first, who may go back (the default) or have them written as '?'. A failure is told.
    static WriteOutcome write(const QString& path, const QString& text);
};

} // namespace dravik
