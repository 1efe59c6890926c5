/*
 * Reads and writes the code-page exchange files, leaving file access and conversion to TextStore.
 * The same file kind, CodePageExchange, goes to the calls that read, decode, encode and write, so
 * both directions follow one set of rules. An export runs in a fixed order: ask the user, encode,
 * write.
 */
#include "core/files/ansi_text_file.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/files/text_store.h"

#include <QFileInfo>

namespace dravik {

std::optional<QString> AnsiTextFile::read(const QString& path, QString* refusal)
{
    std::optional<QByteArray> bytes = TextStore::readBytes(TextFile::CodePageExchange, path, refusal);
    if (!bytes)
        return std::nullopt;
    // The cut is made on the bytes, before decoding: "AB", a zero byte and "CD" give "AB".
    const qsizetype zero = bytes->indexOf('\0');
    if (zero >= 0)
        bytes->truncate(zero);
    return TextStore::decode(TextFile::CodePageExchange, *bytes);
}

AnsiTextFile::WriteOutcome AnsiTextFile::write(const QString& path, const QString& text)
{
    CodePageCheck check(QStringLiteral("export"));
    check.add(QStringLiteral("File \"%1\"").arg(QFileInfo(path).fileName()), text);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return WriteOutcome::Declined;
    // Stays in scope until the function returns, so the user's answer covers the encoding below.
    const CodePageConsentScope agreed(*consent);

    QByteArray bytes;
    try {
        bytes = TextStore::encode(TextFile::CodePageExchange, text);
    } catch (const CodePageRefusal& refusal) {
        reportCodePageRefusal(refusal);
        // The target has not been touched at this point, so an existing file is still as it was.
        return WriteOutcome::Failed;
    }
    QString error;
    if (TextStore::writeBytes(TextFile::CodePageExchange, path, bytes, &error))
        return WriteOutcome::Written;
    TextStore::tellWriteFailure(path, error);
    return WriteOutcome::Failed;
}

} // namespace dravik
