#include "temp_registry.h"

#include <cstdlib>

namespace testsupport {

namespace {
constexpr const char* variable = "DRAVIK_REGISTRY";
}

TempRegistry::TempRegistry()
    : file_(dir_.file("registry"))
{
    if (const char* old = std::getenv(variable))
        previous_ = old;
    ::setenv(variable, file_.c_str(), 1);
}

TempRegistry::~TempRegistry()
{
    if (previous_)
        ::setenv(variable, previous_->c_str(), 1);
    else
        ::unsetenv(variable);
}

} // namespace testsupport
