#include "settings/template_edit.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "shell/login_process.h"

namespace dravik {

std::optional<TemplateEdit::Templates> TemplateEdit::read()
{
    Templates t;
    int result = 0;
    if (!CServerCall().ReadTemplates(t.report, t.response, t.review, result))
        return std::nullopt;
    return t;
}

bool TemplateEdit::write(const Templates& read, const QString& editedResponse, const QString& dvkFolder,
    const Session& session, bool* declined)
{
    CodePageCheck check;
    check.add(QStringLiteral("Response Template"), editedResponse);
    if (declined)
        *declined = false;
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent) {
        if (declined)
            *declined = true;
        return false;
    }
    const CodePageConsentScope agreed(*consent);
    int result = 0;
    if (!CServerCall().WriteTemplate(read.report, editedResponse, read.review, result)) {
        // result stays 0 when no client object could be had; that has been reported already.
        if (result != 0)
            showMessage(QStringLiteral("The templated could not be written, server %1 returned error %2")
                            .arg(session.serverHost)
                            .arg(result),
                PromptIcon::Information);
        return false;
    }
    // The local copy is the text the server now holds.
    LoginProcess::writeTemplateFiles(dvkFolder, storedForm(editedResponse), read.review);
    return true;
}

} // namespace dravik
