/*
 * Keeps the project, session and task model by reference, so all three must outlive the context;
 * the services pointer is tested at each dialogParent call.
 */
#include "shell/window_context.h"

#include "shell/window_services.h"

namespace dravik {

WindowContext::WindowContext(COpenProject& project, Session& session, CTaskModel& taskModel)
    : m_project(project)
    , m_session(session)
    , m_taskModel(taskModel)
{
}

WindowContext::WindowContext(COpenProject& project)
    : WindowContext(project, dravik::session(), dravik::taskModel())
{
}

QWidget* WindowContext::dialogParent() const
{
    return m_services ? m_services->dialogParent() : nullptr;
}

} // namespace dravik
