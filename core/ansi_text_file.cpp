/*
 * Reads and writes text files in the 8-bit code page. Reading takes the raw bytes, cuts them at
 * the first zero byte and decodes them through fromAnsi. Writing first asks the user about
 * characters the code page lacks, then converts, then puts the finished file in place. The
 * question has to come before the conversion, since toAnsi throws for a lossy text nobody agreed
 * to.
 */
#include "core/ansi_text_file.h"

#include "core/code_page_check.h"
#include "core/code_page_gate.h"
#include "core/prompt.h"
#include "core/server_records.h"
#include "platform/file/user_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dravik {

std::optional<QString> AnsiTextFile::read(const QString& path, QString* refusal)
{
    QFile file;
    QString reason;
    const platform::UserFile::Result opened = platform::UserFile::open(path, file, &reason);
    // Only a path that is not a file fills refusal here; other failures return nullopt and leave
    // it as it was.
    if (opened == platform::UserFile::Result::NotAFile && refusal)
        *refusal = platform::UserFile::refusal(path, reason);
    if (opened != platform::UserFile::Result::Opened)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a broken
    // read from a short file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return fromAnsi(bytes.toStdString());
}

AnsiTextFile::WriteOutcome AnsiTextFile::write(const QString& path, const QString& text)
{
    CodePageCheck check(QStringLiteral("export"));
    check.add(QStringLiteral("File \"%1\"").arg(QFileInfo(path).fileName()), text);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return WriteOutcome::Declined;
    const CodePageConsentScope agreed(*consent);

    // Written beside the old file and put in its place only when whole, so an export that fails
    // half-way (a full disk, a lost share) never leaves a broken file where a good one was.
    std::string bytes;
    try {
        bytes = toAnsi(text);
    } catch (const CodePageRefusal& refusal) {
        reportCodePageRefusal(refusal);
        return WriteOutcome::Failed;
    }
    QSaveFile file(path);
    // commit is reached only once the full byte count was accepted; without it QSaveFile drops its
    // temporary file and the old one stays.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
        && file.commit())
        return WriteOutcome::Written;
    showMessage(QStringLiteral("Could not write the file '%1'\n%2").arg(QDir::toNativeSeparators(path), file.errorString()),
        PromptIcon::Warning);
    return WriteOutcome::Failed;
}

} // namespace dravik
