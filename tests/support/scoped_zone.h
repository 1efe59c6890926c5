#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Local time in the named zone (TZ) for one test; the zone before it comes back on destruction.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone);
    ~ScopedZone();
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> m_saved;
};

} // namespace testsupport
