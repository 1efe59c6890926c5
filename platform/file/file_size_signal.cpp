/*
 * Ignores SIGXFSZ for the whole process, all its threads included.
 */
#include "platform/file/file_size_signal.h"

#include <csignal>

namespace platform {

void letWritesFailPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace platform
