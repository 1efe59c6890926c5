#pragma once

#include <functional>

namespace dravik {

// The server settings dialog in its SMTP-only form belongs to the settings folder; the feedback form
// runs it when a mail could not be sent. Until it is registered the form cannot offer it and stops.
using SmtpServerConfigurer = std::function<bool()>; // true when the user accepted new settings

void setSmtpServerConfigurer(SmtpServerConfigurer configurer);
// Runs the dialog; false when the user cancelled it or no dialog is registered.
bool configureSmtpServer();

} // namespace dravik
