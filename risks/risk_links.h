#pragma once

#include <QString>

#include <functional>

namespace dravik {

// What the risk windows reach in other window folders: the program fills it in when it makes the
// plan commit's risk step. Without the report mail the risks-occurred dialog's Send Mail button stays
// disabled.
struct RiskLinks {
    // The mail folder's "Send report as mail" dialog, with the subject and body filled in.
    std::function<void(const QString& subject, const QString& body)> sendReportMail;
};

} // namespace dravik
