#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// Whose file a write replaces, which says what may stand in its place.
enum class FileOwner {
    // One of the program's own files (the working folder's files, the registry, the account setting,
    // the key): written only in place of a regular file of one name or of nothing, never through a
    // symbolic link, whatever the link leads to, nor over a file that has other names (hard links).
    Program,
    // A file the user chose or named (an export, a Save As, a printed file): it may be a symbolic link
    // to a regular file, which is then the file replaced.
    User,
};

struct WholeFileRule {
    FileOwner owner = FileOwner::Program;
    // A new file's permissions, less the umask; a file replaced keeps its own.
    mode_t newFileMode = 0666;
    // Holds a secret: readable and writable by its owner alone from the start, and an older file
    // others could read is narrowed before anything else is done.
    bool ownerOnly = false;
    // Comes from elsewhere: never made a program, whatever it replaces.
    bool neverExecutable = false;
};

// "it is a device, not a file": why what stands at a path, of the given type, is not a file to read
// or write.
std::string whyNotAFile(mode_t mode);

// Where a file may be written: the path itself, or the regular file a user's link leads to. An
// empty path with the reason in refusal ("it is a device, not a file") when what stands there may
// not be replaced; the reason is the system's when the path could not be looked at.
struct FilePlace {
    std::string path;
    std::string refusal;
};
FilePlace placeToWrite(const std::string& path, FileOwner owner);

// One file written whole or not at all, the one way the program writes a file of its own or of the
// user's. The bytes go to a new private file beside the file's place, which takes the place only
// once every byte is on the disk, and only while a regular file, or nothing, stands there: a device,
// a pipe, a socket, a folder, or a link where none may be, is left as it is and named in the error.
// A write that fails (a full disk, a file-size limit) leaves the old file whole and the error says
// the system's reason.
class WholeFileWrite {
public:
    WholeFileWrite(std::string path, WholeFileRule rule);
    // A new file that was not committed is removed.
    ~WholeFileWrite();
    WholeFileWrite(const WholeFileWrite&) = delete;
    WholeFileWrite& operator=(const WholeFileWrite&) = delete;

    // Looks at the place and makes the new file beside it. False with the reason in error.
    bool open();
    // All of data, through interruptions and short writes.
    bool write(const void* data, std::size_t size);
    // Syncs the new file and renames it over the place, which is looked at once more first. A new
    // file that does not take the place is removed at once.
    bool commit();
    // The same, but only where nothing stands yet: never over a file another run put there meanwhile.
    // False with an empty error when something is there.
    bool commitNew();

    // The new file's descriptor, for a writer that wants one (its own stream closes a duplicate);
    // -1 when not open. commit still syncs and closes it.
    int handle() const { return m_fd; }
    const std::string& error() const { return m_error; }
    // The file written: the path, or the regular file a user's link leads to; empty before open.
    const std::string& place() const { return m_place; }

private:
    bool fail(const std::string& why);
    bool failWithSystemReason(int error);
    bool syncAndClose();
    bool placeStillTakesAFile();
    // Closes and removes the new file, if any.
    void discard();
    void syncFolder() const;

    std::string m_path;
    WholeFileRule m_rule;
    std::string m_place;
    std::string m_temp;
    int m_fd = -1;
    std::string m_error;
};

} // namespace platform
