#pragma once

#include <sys/resource.h>

namespace testsupport {

// While it lives, every write of this process past the given size fails (EFBIG), as a full disk
// would make it fail; SIGXFSZ is ignored so that the write fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
    bool m_set = false;
};

} // namespace testsupport
