#include "tests/support/scoped_locale.h"

#include <clocale>
#include <utility>

namespace testsupport {

ScopedLocale::ScopedLocale(std::string name)
    : name_(std::move(name))
{
    if (const char* current = std::setlocale(LC_ALL, nullptr))
        previous_ = current;
    active_ = std::setlocale(LC_ALL, name_.c_str()) != nullptr;
}

ScopedLocale::~ScopedLocale()
{
    if (active_)
        std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str());
}

::testing::AssertionResult ScopedLocale::active() const
{
    if (active_)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the locale " << name_
                                         << " is not installed on this machine; scripts/install-deps generates it";
}

} // namespace testsupport
