#pragma once

#include <QString>

namespace dravik {

// The mail folder's "Send report as mail" dialog, as a window that mails a prepared text opens it
// (a task's details, a report of plan changes). Without one the window's Send Mail stays disabled.
class ReportMail {
public:
    virtual ~ReportMail() = default;

    // Opens the dialog with the subject and body filled in.
    virtual void send(const QString& subject, const QString& body) = 0;
};

} // namespace dravik
