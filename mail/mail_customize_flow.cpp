/*
 * Loads, stores, lists and exports mail templates and the project signature for the customization
 * dialog, working from a row number and plain values instead of widgets. A store asks about
 * missing parts, checks that a row is chosen, gets consent for characters that would be lost, and
 * then writes, either as a merge with the text read earlier or directly when there is none.
 * Loading a file or the server's text gives back a subject and a body, split from one stored text
 * except for the server's signature, which is body alone. Failures are told to the user here, and
 * the return values tell the dialog where to go on.
 */
#include "mail/mail_customize_flow.h"

#include <QDir>
#include <QFileInfo>

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/files/text_store.h"
#include "richtext/rich_text_html.h"
#include "richtext/rtf_writer.h"

namespace dravik::mail {

namespace {

QString withoutLeadingBlanks(const QString& text)
{
    // Strips spaces alone, not tabs or line breaks: "  Hi" stops at index 2 and gives "Hi". Text
    // made of nothing but spaces comes out empty and so counts as missing in the checks below.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

void tell(const QString& text)
{
    showMessage(text, PromptIcon::Information);
}

bool askYes(const QString& text)
{
    // Any answer other than Yes counts as a no, so closing the question doesn't let the step go
    // on.
    return prompt().message(QString(), text, PromptButtons::YesNo, PromptIcon::Information) == PromptAnswer::Yes;
}

// A body without a subject, or a subject without a body, is most likely unfinished.
CustomizeStop askAboutMissingParts(const QString& subject, const QString& plainText)
{
    // The two conditions exclude each other, so at most one question is asked. When both parts are
    // empty nothing is asked, and the step goes on.
    if (plainText.isEmpty() && !subject.isEmpty()
        && !askYes(
            QStringLiteral("You have not specified a body for the mail.\nDo you still want to set the mail template?")))
        return CustomizeStop::Editor;
    if (!plainText.isEmpty() && subject.isEmpty()
        && !askYes(QStringLiteral("The template you have specified does not contain a subject.\nDo you still want to "
                                  "set the mail template?")))
        return CustomizeStop::Subject;
    return CustomizeStop::None;
}

// The server answers a text it doesn't hold with an empty text and result 0 rather than success:
// that is "nothing stored", not a failure.
bool readText(bool called, int status, const QString& text)
{
    // A failed call with status 0 that still delivered some text counts as a failure, as does any
    // failed call with another status.
    return called || (status == 0 && text.isEmpty());
}

bool isTemplateRow(int row)
{
    return isMailTypeRow(row) || row == kSignatureRow;
}

QString extensionOf(int row)
{
    // The signature row gets here too, so mailTypeRow has to have an entry for it. Callers rule
    // out rows without a template first.
    return QString::fromLatin1(mailTypeRow(row).extension);
}

} // namespace

ServerTemplate loadServerTemplate(int row)
{
    ServerTemplate result;
    QString text;
    int status = 0;
    CServerCall call;
    if (row == kSignatureRow) {
        const bool called = call.GetSignature(text, status);
        if (readText(called, status, text))
            result.stored = text;
        if (!readText(called, status, text))
            tell(QStringLiteral("Could not get signature text from server,\n") + CServerError::message(status));
        else if (text.isEmpty())
            tell(QStringLiteral("There is currently no signature text set for this project"));
        else
            result = { true, std::nullopt, text };
        return result;
    }
    // A row that is neither the signature nor a mail type returns the defaults: nothing loaded, no
    // subject, no stored text, and no message.
    if (!isMailTypeRow(row))
        return result;
    const bool called = call.GetMailTemplate(QLatin1Char(mailTypeRow(row).serverType), text, status);
    // An empty text is kept as a value, meaning "read, and nothing was there". Just a failed read
    // gives nullopt, and the two lead to different ways of storing later.
    const std::optional<QString> stored
        = readText(called, status, text) ? std::optional<QString>(text) : std::optional<QString>();
    if (!readText(called, status, text)) {
        tell(QStringLiteral("Could not get Mail template from server,\n") + CServerError::message(status));
        // An empty subject, unlike nullopt, makes the dialog clear its subject box, so the
        // previous type's subject doesn't stay beside an emptied editor.
        result.subject = QString();
    } else if (text.isEmpty()) {
        tell(QStringLiteral("There is currently no template set for this type of mails"));
        result.subject = QString();
    } else {
        const SplitTemplate split = splitTemplateText(text);
        result = { true, split.subject, split.body, std::nullopt };
    }
    // This has to follow the branches: the assignment for a loaded template replaces the whole
    // struct and would wipe a value set earlier.
    result.stored = stored;
    return result;
}

CustomizeStop setServerTemplate(int row, const QString& subjectTyped, const richtext::RichDocument& body,
    std::optional<StoredTemplateForm>* kept, std::optional<QString>* read)
{
    // The subject is stored without its leading blanks. For the body the stripped text serves the
    // checks alone; the HTML is made from the document as typed.
    const QString subject = withoutLeadingBlanks(subjectTyped);
    const QString plainText = withoutLeadingBlanks(body.plainText());
    // The signature has no subject, so asking about a missing one would make no sense.
    if (row != kSignatureRow)
        if (const CustomizeStop stop = askAboutMissingParts(subject, plainText); stop != CustomizeStop::None)
            return stop;
    // A body of spaces alone is stored as an empty string, not as HTML markup around nothing, so
    // it reads back as empty.
    const QString html = plainText.isEmpty() ? QString() : richtext::RichTextToHtml(body);
    // This test has to stay ahead of the code below, which looks up the row's server type.
    if (!isTemplateRow(row)) {
        tell(QStringLiteral("To set the mail template you need to select which a type of mail from the combo box"));
        return CustomizeStop::TypeList;
    }
    // A signature is stored as its HTML alone; a mail template joins subject and HTML into one
    // text, which splitTemplateText takes apart again on loading.
    const QString stored = row == kSignatureRow ? html : MailTemplateText(subject, html);
    CodePageCheck check;
    if (row == kSignatureRow) {
        check.add(QStringLiteral("Signature"), plainText);
    } else {
        check.add(QStringLiteral("Subject"), subject);
        check.add(QStringLiteral("Body"), plainText);
    }
    check.addComposed(stored);
    // No consent means stop before any server call, with the focus back in the editor and the
    // typed text unchanged.
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return CustomizeStop::Editor;
    // The consent holds until this function returns, so it covers the server writes in both paths
    // below as well as the storedForm calls in keep.
    const CodePageConsentScope agreed(*consent);
    int status = 0;
    CServerCall call;
    // Runs after a successful write. With an empty check kept stays unset, and the dialog then
    // leaves its fields alone.
    const auto keep = [&] {
        if (kept && !check.isEmpty())
            *kept = StoredTemplateForm{ storedForm(subjectTyped), storedForm(html) };
    };
    // Both levels are tested: the caller may pass no pointer, or one whose optional is empty. An
    // empty string passes, so "nothing stored" is a valid base for the merge.
    if (read && *read) {
        // The template as read is the base: what another session stored meanwhile is not overwritten unseen.
        const QChar type = row == kSignatureRow ? QChar() : QLatin1Char(mailTypeRow(row).serverType);
        // The text is treated as one indivisible entry, so the lists passed around below hold a
        // single string and a conflict concerns the whole template.
        RecordEntries whole;
        whole.name = [row](const QString&) {
            return row == kSignatureRow ? QStringLiteral("Signature") : QStringLiteral("Mail template");
        };
        const SharedRecordSave save(
            row == kSignatureRow ? QStringLiteral("signature") : QStringLiteral("mail template"), { whole },
            [type] {
                QString text;
                int code = 0;
                CServerCall reader;
                // A null type stands for the signature. That way the reader and the writer need to
                // capture just the type to pick the right call.
                const bool called
                    = type.isNull() ? reader.GetSignature(text, code) : reader.GetMailTemplate(type, text, code);
                if (!readText(called, code, text))
                    return RecordRead<QStringList>::failed(recordReadReason(code), code);
                return RecordRead<QStringList>(QStringList{ text });
            },
            [type, &status](const QStringList& texts) -> std::optional<int> {
                // The call's own success decides the result; its status is passed on when it
                // failed. status is captured by reference, which holds because save() runs before
                // this function returns.
                CServerCall writer;
                const bool set = type.isNull() ? writer.SetSignature(texts.value(0), status)
                                               : writer.SetMailTemplate(type, texts.value(0), status);
                return set ? kServerOk : status;
            });
        // The first list is the text as the dialog read it, the second what the user wants to
        // store now.
        const SharedRecordSave::Outcome outcome = save.save({ **read }, { stored });
        if (outcome.saved()) {
            *read = outcome.stored.value(0);
            keep();
            // The server kept its own template: the dialog shows it.
            if (kept && **read != stored) {
                // This overrides what keep() filled in, because the server's text differs from the
                // one composed here. The caller gets that text instead, taken apart as on loading.
                if (row == kSignatureRow) {
                    *kept = StoredTemplateForm{ QString(), **read };
                } else {
                    // A template without a subject yields an empty string here, so the dialog
                    // clears its box instead of keeping the typed subject.
                    const SplitTemplate split = splitTemplateText(**read);
                    *kept = StoredTemplateForm{ split.subject.value_or(QString()), split.body };
                }
            }
            tell(row == kSignatureRow ? QStringLiteral("The signature has been set")
                                      : QStringLiteral("The mail template has been set"));
        } else if (outcome.kind == SharedRecordSave::Outcome::Kind::ReadFailed) {
            tell(recordReadFailureText(QStringLiteral("mail template"), outcome.reason));
        } else if (outcome.lockRefused || outcome.stopped) {
            // Another user's update, or another session's saves that kept coming: the save told it, and
            // the dialog keeps what was typed.
        } else {
            tell((row == kSignatureRow ? QStringLiteral("Could not set signature text,\n")
                                       : QStringLiteral("Could not set mail template,\n"))
                + CServerError::message(outcome.code));
        }
        // Failures return None as well: the user has been told, and there is no particular field
        // to send them to.
        return CustomizeStop::None;
    }
    // Without an earlier text there is no base to compare with, so the new text is written
    // directly over what the server holds.
    if (row == kSignatureRow) {
        if (call.SetSignature(html, status)) {
            keep();
            tell(QStringLiteral("The signature has been set"));
        } else {
            tell(QStringLiteral("Could not set signature text,\n") + CServerError::message(status));
        }
        return CustomizeStop::None;
    }
    if (call.SetMailTemplate(QLatin1Char(mailTypeRow(row).serverType), stored, status)) {
        keep();
        tell(QStringLiteral("The mail template has been set"));
    } else {
        tell(QStringLiteral("Could not set mail template,\n") + CServerError::message(status));
    }
    return CustomizeStop::None;
}

QString templatesFolder(const Session& session)
{
    // Plain concatenation, so appDir has to end with a separator: "C:/app/" gives
    // "C:/app/templates/".
    return session.appDir + QStringLiteral("templates/");
}

std::optional<QStringList> templateListFor(int row, const QString& folder)
{
    if (row == kSeparatorRow) {
        tell(QStringLiteral("You need to first choose a mail type before trying to choose a template"));
        return std::nullopt;
    }
    if (!isTemplateRow(row))
        return QStringList();
    return templateFileNames(folder, extensionOf(row));
}

std::optional<SplitTemplate> loadTemplateFile(int row, const QString& name, const QString& folder)
{
    if (!isTemplateRow(row)) {
        tell(QStringLiteral("To select a mail template you need to first select a mail type"));
        return std::nullopt;
    }
    // The list shows names without their extension, so the chosen row's extension is added back
    // here.
    const QString path = QDir(folder).filePath(name + extensionOf(row));
    QString refusal;
    const std::optional<QString> text = TextStore::read(TextFile::MailTemplate, path, &refusal);
    if (!text) {
        const QFileInfo info(path);
        // exists() follows links and is false for one whose target is gone, hence the extra
        // isSymLink() test. Such a link gets the reader's own reason rather than "not found".
        tell(info.exists() || info.isSymLink() ? refusal : QStringLiteral("Could not find this template"));
        return std::nullopt;
    }
    return splitTemplateText(*text);
}

CustomizeStop checkExport(int row, const QString& subject, const QString& plainText)
{
    // Once this check returns None, the row has an extension, which the path, the filter and the
    // export itself rely on.
    if (const CustomizeStop stop = askAboutMissingParts(withoutLeadingBlanks(subject), withoutLeadingBlanks(plainText));
        stop != CustomizeStop::None)
        return stop;
    if (!isTemplateRow(row)) {
        tell(QStringLiteral("To Export as a mail template you need to select a type of mail from the combo box"));
        return CustomizeStop::TypeList;
    }
    return CustomizeStop::None;
}

QString exportProposedPath(int row, const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("mail") + extensionOf(row));
}

QString exportFilter(int row)
{
    // An extension of ".abc" would give the pattern "*.abc" in the file dialog.
    return QStringLiteral("Tembrel Mail Templates (*%1)").arg(extensionOf(row));
}

bool exportTemplate(int row, const QString& chosenPath, const QString& subject, const richtext::RichDocument& body)
{
    const QString path = exportFilePath(chosenPath, extensionOf(row));
    // As on the server, a body of blanks alone is written as nothing instead of an RTF frame
    // without text.
    const QString rtf = withoutLeadingBlanks(body.plainText()).isEmpty() ? QString() : richtext::RtfWriter::write(body);
    const QString storedSubject = withoutLeadingBlanks(subject);
    CodePageCheck check(QStringLiteral("export"));
    check.add(QStringLiteral("Subject"), storedSubject);
    const std::optional<CodePageConsent> consent = check.ask();
    // A refusal returns false without a further message and before the file is touched.
    if (!consent)
        return false;
    // Stays in force while writeTemplateFile runs, which has to write the subject under the
    // consent just given.
    const CodePageConsentScope agreed(*consent);
    QString error;
    if (writeTemplateFile(path, storedSubject, rtf.toLatin1(), &error))
        return true;
    // The message names the full path in the platform's notation and the reason. The dialog
    // ignores the returned false, so this is where the user learns of the failure.
    showMessage(QStringLiteral("Could not write the mail template to\n") + QDir::toNativeSeparators(path)
            + QLatin1Char('\n') + error,
        PromptIcon::Warning);
    return false;
}

} // namespace dravik::mail
