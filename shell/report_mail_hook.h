#pragma once

#include <QString>

#include <functional>

namespace dravik {

// The "Send report as mail" dialog belongs to the mail folder; windows that mail a prepared text (a
// task's details, a report of plan changes) reach it here. Until the mail folder registers its opener
// the windows keep their Send Mail command disabled.
using ReportMailOpener = std::function<void(const QString& subject, const QString& body)>;

void setReportMailOpener(ReportMailOpener opener);
bool reportMailAvailable();
// Runs the dialog with the subject and body filled in; does nothing while no opener is registered.
void openReportMail(const QString& subject, const QString& body);

} // namespace dravik
