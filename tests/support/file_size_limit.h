#pragma once

#include <sys/resource.h>

namespace testsupport {

// While it lives, every write of this process past the given size fails (EFBIG), as a full disk
// would make it fail. SIGXFSZ is ignored meanwhile, as the program's start-up ignores it for good:
// for a writer's failure, not for the program's start-up, which is tried without this help in a
// process of its own (Export Calendar under a file-size limit).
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
