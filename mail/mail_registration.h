#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace dravik {

class CProjMgmtApp;
class SmtpSettingsDialog;
class WindowContext;

// The mail dialogs the main frame opens: Mailing Options and the maker's forms.
void registerMailCommands(CProjMgmtApp& app, WindowContext& context, std::shared_ptr<SmtpSettingsDialog> smtpSettings);

// "Send report as mail" with the subject and body filled in, for the windows that mail a prepared
// text (a task's details, a report of plan changes).
void openReportMail(QWidget* parent, const QString& subject, const QString& body);

} // namespace dravik
