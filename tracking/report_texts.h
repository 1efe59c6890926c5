#pragma once

#include <QByteArray>
#include <QString>

namespace dravik {

// The texts of the task report window and its text view.
namespace reporttext {

// The file of the default comment a status change starts with, in the "Dvk" folder.
inline constexpr const char* kResponseTemplateFile = "resp.tpt";
inline constexpr qint64 kResponseTemplateLimit = 49999;

// A text from the server made ready for the view: every line feed becomes a carriage return and a
// line feed, and two line ends follow (an empty text too).
QString prepareForDisplay(const QString& text);
// The same text in the view's own line ends (line feeds).
QString viewText(const QString& prepared);

// The response template from its bytes: at most 49999 of them, NUL bytes as line breaks, line ends
// as the view keeps them.
QString responseTemplateFromBytes(const QByteArray& bytes);
// The response template of the file at path; "Response Info : " when it can't be read.
QString readResponseTemplate(const QString& path);

struct MailDraft {
    QString subject;
    QString body;
};
// The mail of a task report window: subject and body around the view's text. Without a task id
// (the status change window) the mail is about the comment being written.
MailDraft reportMail(const QString& project, const QString& taskId, const QString& taskName, const QString& viewText,
    bool reviewerResponseEnabled);

} // namespace reporttext

} // namespace dravik
