#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "mail/mail_templates.h"
#include "richtext/rich_document.h"

namespace dravik {
class Session;
}

namespace dravik::mail {

// The mail customization's steps that talk to the server, the template files and the user, without
// the dialog. Rows are those of the type list (-1: none chosen). Every message goes through prompt().

// Where the dialog puts the focus when a step stops for the user to go back.
enum class CustomizeStop {
    None, // the step ran to its end
    Editor,
    Subject,
    TypeList
};

// A row's template as the server holds it.
struct ServerTemplate {
    bool loaded = false; // false: the read failed or nothing is stored; the editor is emptied
    std::optional<QString> subject; // set: the subject box shows it
    QString html; // the body, when loaded
    std::optional<QString> stored; // the text as the server held it; nullopt when the read failed
};
ServerTemplate loadServerTemplate(int row);

// What the dialog shows after a store in which the user agreed to lose characters: the subject and
// the body (as HTML) as the server now keeps them, so that the next store asks nothing.
struct StoredTemplateForm {
    QString subject;
    QString html;
};

// Stores the document as the row's template (the signature's alone), after asking about a missing
// body or subject. A failed store leaves everything as it was. When the store went through with
// characters replaced, kept (if given) receives what the server keeps. read, when it holds the text
// as the dialog read it, makes the store a merge with what the server holds now: a template another
// session changed meanwhile is asked about (the server's by default); afterwards it holds what the
// server holds.
CustomizeStop setServerTemplate(int row, const QString& subject, const richtext::RichDocument& body,
    std::optional<StoredTemplateForm>* kept = nullptr, std::optional<QString>* read = nullptr);

// The folder the template files live in.
QString templatesFolder(const Session& session);
// What the template list offers when it opens: nullopt keeps what it shows (the separator row,
// after telling the user to choose a type), an empty list for no row.
std::optional<QStringList> templateListFor(int row, const QString& folder);
// The file a template name stands for, read and split like a server template; the body is RTF.
std::optional<SplitTemplate> loadTemplateFile(int row, const QString& name, const QString& folder);

// Export As Template, before its file is chosen: the same questions as storing on the server, and a
// type row is needed.
CustomizeStop checkExport(int row, const QString& subject, const QString& plainText);
// The file the save dialog proposes, and its filter.
QString exportProposedPath(int row, const QString& folder);
QString exportFilter(int row);
// Writes the document as the row's template file; a file that can't be written is reported.
bool exportTemplate(int row, const QString& chosenPath, const QString& subject, const richtext::RichDocument& body);

} // namespace dravik::mail
