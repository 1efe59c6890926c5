#include "link_settings.h"

#include "platform/registry/registry.h"

namespace ombrix {
namespace {

template <class T> void readPositive(const registry::Reading& reading, std::string_view name, T& value)
{
    const auto stored = reading.getInt(registry::Root::CurrentUser, LinkSettings::kKey, name);
    if (stored && *stored > 0)
        value = *stored;
}

} // namespace

LinkSettings LinkSettings::load()
{
    // Every transaction reads them: the file is looked at once for the three.
    const registry::Reading reading;
    LinkSettings settings;
    readPositive(reading, "ConnectTimeoutMs", settings.connectTimeoutMs);
    readPositive(reading, "IoTimeoutMs", settings.ioTimeoutMs);
    readPositive(reading, "MaxBlockBytes", settings.maxBlockBytes);
    return settings;
}

} // namespace ombrix
