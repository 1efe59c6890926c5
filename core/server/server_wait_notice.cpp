#include "core/server/server_wait_notice.h"

#include <utility>

namespace dravik {

namespace {

ServerWaitNotice* g_notice = nullptr;

} // namespace

ServerWaitNotice* serverWaitNotice()
{
    return g_notice;
}

ServerWaitNotice* setServerWaitNotice(ServerWaitNotice* notice)
{
    return std::exchange(g_notice, notice);
}

} // namespace dravik
