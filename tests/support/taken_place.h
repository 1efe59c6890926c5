#pragma once

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>

namespace testsupport {

// Something other than a regular file put where a file of the program's is written, all of it in
// the test's own folders: a writer that follows the link or replaces what stands there shows it in
// changed(). The device is a character device with the null device's numbers, made beside the path:
// never one of the machine's own devices, which a write gone wrong would destroy.
class TakenPlace {
public:
    enum class By {
        LinkToFileElsewhere, // a symbolic link to someone's regular file in another folder
        LinkToDevice,
        Pipe,
        Folder,
    };
    static constexpr By kAll[] = { By::LinkToFileElsewhere, By::LinkToDevice, By::Pipe, By::Folder };
    static const char* name(By by);

    // Puts it at path; the file elsewhere holds elsewhereBytes.
    TakenPlace(By by, const std::filesystem::path& path, const std::string& elsewhereBytes);
    TakenPlace(const TakenPlace&) = delete;
    TakenPlace& operator=(const TakenPlace&) = delete;

    // Why it could not be made (making a device needs the privilege to), for the test to skip with;
    // empty when it was made.
    const std::string& unavailable() const { return m_unavailable; }

    // What differs from what was put there: empty while the path still holds it, the link still leads
    // where it led, and what it leads to is as it was: the file elsewhere with its bytes, unless they
    // may be written (a file the user chose through the link).
    enum class Elsewhere {
        Untouched,
        MayBeWritten
    };
    std::string changed(Elsewhere elsewhere = Elsewhere::Untouched) const;
    // The file elsewhere's bytes now.
    std::string elsewhereBytes() const;

private:
    By m_by;
    std::filesystem::path m_path;
    std::string m_elsewhereBytes;
    TempDir m_elsewhere;
    std::filesystem::path m_target;
    std::string m_unavailable;
};

} // namespace testsupport
