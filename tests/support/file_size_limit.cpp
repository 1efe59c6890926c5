/*
 * Lowers the soft file-size limit and ignores SIGXFSZ from construction on, then undoes both in
 * reverse order, so no write meets the small limit with the old signal handling back.
 */
#include "tests/support/file_size_limit.h"

#include <csignal>

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    m_previous = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    rlimit small = m_saved;
    // The hard limit stays as it was, so the destructor may raise the soft one again without
    // privilege.
    small.rlim_cur = bytes;
    m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_set)
        setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_previous);
}

} // namespace testsupport
