#pragma once

namespace dravik {

// The server settings dialog in its SMTP-only form, as a mail form offers it when its mail could not
// be sent. Without one the form stops there.
class SmtpSettingsDialog {
public:
    virtual ~SmtpSettingsDialog() = default;

    // True when the user accepted new settings.
    virtual bool configure() = 0;
};

} // namespace dravik
