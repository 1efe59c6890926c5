/*
 * Switches the whole process to a named locale and back; a test asks active() whether the switch
 * worked.
 */
#include "tests/support/scoped_locale.h"

#include <clocale>
#include <utility>

namespace testsupport {

ScopedLocale::ScopedLocale(std::string name)
    : m_name(std::move(name))
{
    // Copied at once, since a later setlocale may overwrite the returned string.
    if (const char* current = std::setlocale(LC_ALL, nullptr))
        m_previous = current;
    // A failed call changes nothing, so the destructor then restores nothing.
    m_active = std::setlocale(LC_ALL, m_name.c_str()) != nullptr;
}

ScopedLocale::~ScopedLocale()
{
    if (m_active)
        std::setlocale(LC_ALL, m_previous.empty() ? "C" : m_previous.c_str());
}

::testing::AssertionResult ScopedLocale::active() const
{
    if (m_active)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the locale " << m_name
                                         << " is not installed on this machine; scripts/install-deps generates it";
}

} // namespace testsupport
