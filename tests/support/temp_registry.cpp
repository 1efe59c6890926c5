/*
 * Points an environment variable at a path in a temporary folder and, on destruction, restores its
 * old value or removes it if it had none.
 */
#include "temp_registry.h"

#include <cstdlib>

namespace testsupport {

namespace {
constexpr const char* variable = "DRAVIK_REGISTRY";
}

TempRegistry::TempRegistry()
    : m_file(m_dir.file("registry"))
{
    if (const char* old = std::getenv(variable))
        m_previous = old;
    ::setenv(variable, m_file.c_str(), 1);
}

TempRegistry::~TempRegistry()
{
    if (m_previous)
        ::setenv(variable, m_previous->c_str(), 1);
    else
        ::unsetenv(variable);
}

} // namespace testsupport
