#include "settings/template_edit.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/server/ombrix7_client.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "shell/login_process.h"

namespace dravik {

std::optional<TemplateEdit::Templates> TemplateEdit::read(const Session& s)
{
    Templates t;
    int result = 0;
    // A failure is told here, naming what could not be read; the lock holder is named as any call
    // names it.
    const bool called = CServerCall::withClient<IOmbrix7>([&](IOmbrix7& client) {
        result = client.ReadTemplates(s.project, s.userId, s.password, &t.report, &t.response, &t.review);
        return true;
    });
    if (called && result == kServerOk)
        return t;
    if (!called)
        return std::nullopt; // the missing server object was reported in a box
    if (result == kProjectLocked)
        CServerCall().ShowProjectLockedMessage();
    else
        showMessage(recordReadFailureText(QStringLiteral("templates"), recordReadReason(result)), PromptIcon::Warning);
    return std::nullopt;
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
    const auto named = [](const char* name) {
        RecordEntries whole;
        whole.name = [name](const QString&) { return QString::fromLatin1(name); };
        return whole;
    };
    const SharedRecordSave save(
        QStringLiteral("templates"), { named("Report Template"), named("Response Template"), named("Review Template") },
        [] {
            Templates t;
            int code = 0;
            if (!CServerCall().ReadTemplates(t.report, t.response, t.review, code))
                return RecordRead<QStringList>::failed(recordReadReason(code), code);
            return RecordRead<QStringList>(QStringList{ t.report, t.response, t.review });
        },
        [&result](const QStringList& texts) -> std::optional<int> {
            if (!CServerCall().WriteTemplate(texts.value(0), texts.value(1), texts.value(2), result) && result == 0)
                return std::nullopt;
            return result;
        });
    const SharedRecordSave::Outcome outcome
        = save.save({ read.report, read.response, read.review }, { read.report, editedResponse, read.review });
    if (outcome.lockRefused || outcome.stopped) {
        // Another user was updating the project, or other sessions kept saving the templates while the
        // user was asked, as the save has told: the sheet opens again on what was typed, for another OK.
        if (declined)
            *declined = true;
        return false;
    }
    if (!outcome.saved()) {
        // The code stays 0 when no client object could be had; that has been reported already.
        if (outcome.kind == SharedRecordSave::Outcome::Kind::ReadFailed)
            showMessage(recordReadFailureText(QStringLiteral("templates"), outcome.reason), PromptIcon::Warning);
        else if (outcome.code != 0)
            showMessage(QStringLiteral("The templated could not be written, server %1 returned error %2")
                            .arg(session.serverHost)
                            .arg(outcome.code),
                PromptIcon::Information);
        return false;
    }
    // The local copy is the text the server now holds.
    LoginProcess::writeTemplateFiles(dvkFolder, storedForm(outcome.stored.value(1)), outcome.stored.value(2));
    return true;
}

} // namespace dravik
