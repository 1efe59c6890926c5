/*
 * Moves report texts between the server's line feeds, a form with carriage returns and the view's
 * own line feeds, and composes the mail of a report. The response template goes through the same
 * last step, viewText, after its bytes are cut and decoded.
 */
#include "tracking/report_texts.h"

#include "core/files/text_store.h"

namespace dravik::reporttext {

QString prepareForDisplay(const QString& text)
{
    QString prepared;
    // Room for one extra character per line feed and the closing four: "a\nb" becomes
    // "a\r\nb\r\n\r\n", 3 + 1 + 4 = 8 characters.
    prepared.reserve(text.size() + text.count(u'\n') + 4);
    for (const QChar c : text) {
        if (c == u'\n')
            prepared += u'\r';
        prepared += c;
    }
    return prepared + QStringLiteral("\r\n\r\n");
}

QString viewText(const QString& prepared)
{
    // One pass may not be enough: "\r\r\n" first turns into "\r\n" and needs a second. A pass
    // shortens the text, so the loop ends.
    QString text = prepared;
    // A template typed on the other system keeps a carriage return before each line end.
    while (text.contains(QStringLiteral("\r\n")))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Carriage returns still left have no line feed after them and become line ends of their own.
    text.replace(u'\r', u'\n');
    return text;
}

QString responseTemplateFromBytes(const QByteArray& bytes)
{
    // The limit counts bytes, so the cut comes before decoding.
    QByteArray shown = bytes.left(kResponseTemplateLimit);
    shown.replace('\0', '\n');
    return viewText(TextStore::decode(TextFile::ResponseTemplate, shown));
}

QString readResponseTemplate(const QString& path)
{
    const std::optional<QByteArray> bytes = TextStore::readBytes(TextFile::ResponseTemplate, path);
    if (!bytes)
        return QStringLiteral("Response Info : ");
    return responseTemplateFromBytes(*bytes);
}

MailDraft reportMail(const QString& project, const QString& taskId, const QString& taskName, const QString& viewText,
    bool reviewerResponseEnabled)
{
    if (taskId.isEmpty())
        return { QStringLiteral("Modified task details"),
            QStringLiteral("Project Name : %1\r\nReport :\r\n").arg(project) + viewText };
    const QString subject = reviewerResponseEnabled ? QStringLiteral("The task details for task %1")
                                                    : QStringLiteral("The task review for task %1");
    // The view's text is appended after the placeholders are filled, so a "%1" inside it stays as
    // written.
    return { subject.arg(taskId),
        QStringLiteral("Project Name : %1\r\nTask id : %2\r\nTask name : %3\r\n\r\nReport :\r\n")
                .arg(project, taskId, taskName)
            + viewText };
}

} // namespace dravik::reporttext
