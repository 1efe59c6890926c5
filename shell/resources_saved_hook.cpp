/*
 * Passes the news of a resource save to one installed handler; with none installed the
 * announcement does nothing.
 */
#include "shell/resources_saved_hook.h"

namespace dravik {

namespace {

std::function<void()>& handler()
{
    static std::function<void()> installed;
    return installed;
}

} // namespace

void setResourcesSavedHandler(std::function<void()> h)
{
    handler() = std::move(h);
}

void announceResourcesSaved()
{
    if (handler())
        handler()();
}

} // namespace dravik
