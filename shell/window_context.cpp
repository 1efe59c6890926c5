#include "shell/window_context.h"

#include "shell/window_services.h"

namespace dravik {

WindowContext::WindowContext(COpenProject& project)
    : m_project(project)
{
}

QWidget* WindowContext::dialogParent() const
{
    return m_services ? m_services->dialogParent() : nullptr;
}

} // namespace dravik
