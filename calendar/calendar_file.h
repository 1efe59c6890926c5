#pragma once

#include <QString>

#include <optional>

namespace dravik {

// A ".cal" file: the calendar text byte for byte, in the Windows-1252 code page the project's texts
// use everywhere outside the program.
class CalendarFile {
public:
    static bool Write(const QString& path, const QString& text);
    // nullopt when the file cannot be read. The text ends at a zero byte, if the file holds one.
    static std::optional<QString> Read(const QString& path);
};

} // namespace dravik
