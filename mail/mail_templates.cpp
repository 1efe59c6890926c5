/*
 * Holds the table of mail types and the macros each type may use, and reads and writes the
 * template texts behind them. A template is one text whose first line is "$$ " and the subject,
 * with the body after the line feed. MailTemplateText and writeTemplateFile produce that form and
 * splitTemplateText takes it apart again.
 */
#include "mail/mail_templates.h"
#include "core/text/code_page_gate.h"
#include "core/files/text_store.h"
#include "core/text/text_trim.h"

#include <QDir>

namespace dravik::mail {

namespace {

// The position of a row matters: macroEnabled tells the types apart by row number, and the rows
// before kSeparatorRow are the mail types. The separator has no extension, so its null pointer
// must not be used as text.
const MailTypeRow kRows[kMailTypeRows] = {
    { "Mail when a new user is added", 'a', ".mt1", 1 },
    { "Mail when an owner is assigned for a task", 's', ".mt2", 2 },
    { "Mail when task status is changed", 'm', ".mt3", 3 },
    { "Task reminder mail", 'e', ".mt4", 4 },
    { "Warning mail sent before task end date", '1', ".mt5", 5 },
    { "Warning mail for highest priority task", '2', ".mt6", 6 },
    { "Warning mail for an incomplate task", '3', ".mt7", 7 },
    { "-----------", 0, nullptr, 0 },
    { "Set a signature for the mails", 0, ".sig", 0 },
};

} // namespace

const MailTypeRow& mailTypeRow(int row)
{
    // There is no range check: row must be from 0 to kMailTypeRows - 1.
    return kRows[row];
}

QStringList mailTypeTexts()
{
    QStringList texts;
    for (const MailTypeRow& r : kRows)
        texts << QString::fromLatin1(r.text);
    return texts;
}

bool isMailTypeRow(int row)
{
    return row >= 0 && row < kSeparatorRow;
}

SplitTemplate splitTemplateText(const QString& text)
{
    // The first line feed ends the subject, so a subject must not contain one. A text without "$$"
    // or without a line feed is all body.
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (!text.startsWith(QStringLiteral("$$")) || lf < 0)
        return { std::nullopt, text };
    // In "$$ Hi\nText" the line feed is at 5: the 3 characters from 2, " Hi", hold the subject,
    // and the body starts at 6.
    return { trimLeadingBlanks(text.mid(2, lf - 2)), text.mid(lf + 1) };
}

QString MailTemplateText(const QString& subject, const QString& body)
{
    return QStringLiteral("$$ ") + subject + QLatin1Char('\n') + body;
}

const QList<MacroCommand>& macroCommands()
{
    static const QList<MacroCommand> commands = {
        { 32928, "Project Name ( $1 )", "$1" },
        { 32940, "Quorvex Server Name ( $H )", "$H" },
        { 32935, "Senders User ID ( $C )", "$C" },
        { 32929, "Task ID ( $3 )", "$3" },
        { 32934, "Task Name ( $B )", "$B" },
        { 32938, "Task Start Date ( $F )", "$F" },
        { 32939, "Task End Date ( $G )", "$G" },
        { 32930, "Task Added by ( $4 )", "$4" },
        { 32931, "Task Owner Name / Recepient ( $5 )", "$5" },
        { 32932, "Old Task Status ( $8 )", "$8" },
        { 32933, "Current Task Status ( $7 )", "$7" },
        { 32937, "Recepients Password ( $E )", "$E" },
        { 32951, "Recepeints Status ()", nullptr },
    };
    return commands;
}

bool macroEnabled(int row, const char* code)
{
    // The null test also covers the last macro command, which has no code and so is never enabled.
    if (!code || !isMailTypeRow(row))
        return false;
    const QString c = QString::fromLatin1(code);
    switch (row) {
    case 0: // a new user
        return c == QLatin1String("$1") || c == QLatin1String("$H") || c == QLatin1String("$C")
            || c == QLatin1String("$5") || c == QLatin1String("$E");
    // The old status, $8, is offered for this row only, and $E for a new user only.
    case 2: // status changed
        return c != QLatin1String("$E");
    default:
        return c != QLatin1String("$8") && c != QLatin1String("$E");
    }
}

QStringList templateFileNames(const QString& folder, const QString& extension)
{
    QStringList names;
    const QStringList files
        = QDir(folder).entryList({ QLatin1Char('*') + extension }, QDir::Files | QDir::Readable, QDir::Unsorted);
    for (const QString& file : files) {
        // Cuts four characters, so the extension must have that length, dot included:
        // "welcome.mt1" gives "welcome".
        const QString name = file.left(file.size() - 4);
        if (names.isEmpty() && name.isEmpty())
            continue;
        names << name;
    }
    return names;
}

QString exportFilePath(const QString& chosen, const QString& extension)
{
    // Case is ignored, so "A.MT1" is kept and does not become "A.MT1.mt1".
    if (chosen.endsWith(extension, Qt::CaseInsensitive))
        return chosen;
    return chosen + extension;
}

bool writeTemplateFile(const QString& path, const QString& subject, const QByteArray& rtf, QString* error)
{
    QByteArray bytes;
    try {
        // Only the subject is encoded here; the RTF bytes go in as they are. A refused subject
        // throws before anything is written, so an existing file stays as it was.
        bytes = "$$ " + TextStore::encode(TextFile::MailTemplate, subject) + '\n' + rtf;
    } catch (const CodePageRefusal& refusal) {
        if (error)
            *error = refusal.message();
        return false;
    }
    return TextStore::writeBytes(TextFile::MailTemplate, path, bytes, error);
}

} // namespace dravik::mail
