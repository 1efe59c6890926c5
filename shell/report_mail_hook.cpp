/*
 * Keeps a single replaceable mail opener in a function-local static, created on first use, so
 * registration does not depend on static initialization order.
 */
#include "shell/report_mail_hook.h"

namespace dravik {

namespace {

ReportMailOpener& opener()
{
    static ReportMailOpener instance;
    return instance;
}

} // namespace

void setReportMailOpener(ReportMailOpener o)
{
    opener() = std::move(o);
}

bool reportMailAvailable()
{
    return static_cast<bool>(opener());
}

void openReportMail(const QString& subject, const QString& body)
{
    if (opener())
        opener()(subject, body);
}

} // namespace dravik
