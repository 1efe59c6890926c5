#pragma once

#include <functional>

namespace dravik::mail {

// What the feedback form reaches in other window folders: the program fills it in when it registers
// the mail commands.
struct FeedbackLinks {
    // The server settings dialog in its SMTP-only form, offered when a mail could not be sent; true
    // when the user accepted new settings. Without it the form stops there.
    std::function<bool()> configureSmtpServer;
};

} // namespace dravik::mail
