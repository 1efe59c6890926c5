/*
 * Runs the one registered settings dialog; the && tests for an empty function first, so that case
 * returns false.
 */
#include "shell/smtp_server_hook.h"

namespace dravik {

namespace {

SmtpServerConfigurer& configurer()
{
    static SmtpServerConfigurer instance;
    return instance;
}

} // namespace

void setSmtpServerConfigurer(SmtpServerConfigurer c)
{
    configurer() = std::move(c);
}

bool configureSmtpServer()
{
    return configurer() && configurer()();
}

} // namespace dravik
