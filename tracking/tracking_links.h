#pragma once

#include <QString>

#include <functional>

namespace dravik {

// What the task tracking windows reach in other window folders: the program fills it in when it
// registers their template, and every task report window keeps a copy. Without the report mail the
// window's Send Mail command stays disabled.
struct TrackingLinks {
    // The mail folder's "Send report as mail" dialog, with the subject and body filled in.
    std::function<void(const QString& subject, const QString& body)> sendReportMail;
};

} // namespace dravik
