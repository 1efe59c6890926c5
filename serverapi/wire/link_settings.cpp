#include "link_settings.h"

#include "platform/registry/registry.h"

namespace ombrix {
namespace {

template <class T> void readPositive(std::string_view name, T& value)
{
    const auto stored = registry::Registry::getInt(registry::Root::CurrentUser, LinkSettings::kKey, name);
    if (stored && *stored > 0)
        value = *stored;
}

} // namespace

LinkSettings LinkSettings::load()
{
    LinkSettings settings;
    readPositive("ConnectTimeoutMs", settings.connectTimeoutMs);
    readPositive("IoTimeoutMs", settings.ioTimeoutMs);
    readPositive("MaxBlockBytes", settings.maxBlockBytes);
    return settings;
}

} // namespace ombrix
