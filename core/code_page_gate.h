#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace dravik {

// The one way a program text becomes Windows-1252, for the server and for the code-page files. A
// character the code page has no form for is turned into '?' only when the user has agreed to it
// for that text (CodePageCheck::confirm); any other text is refused, so a store that forgot to ask
// fails with a message instead of keeping '?' without a word.

// What the gate throws when it refuses a text. The server-call layer and the file store catch it,
// tell the user and report a failed store; nothing of the refused store has been sent by then.
class CodePageRefusal {
public:
    static const QString kCaption;

    // A refusal of a password names its characters only.
    CodePageRefusal(QString text, QStringList characters, bool password = false);
    const QString& text() const { return m_text; }
    const QStringList& characters() const { return m_characters; }
    // What the user reads: the characters and the start of the text they are in.
    QString message() const;

private:
    QString m_text;
    QStringList m_characters;
    bool m_password;
};

// Shows a refusal to the user.
void reportCodePageRefusal(const CodePageRefusal& refusal);

// Records that the user agreed to store these texts with their unstorable characters replaced.
// The agreement holds for the texts themselves wherever they go afterwards (a part of one, cut to a
// field's width, and a text composed around them, as a status comment inside its details, are
// covered too) and for the rest of the run, since the server now keeps those texts that way.
void grantCodePageConsent(const QStringList& texts);

// True when the text converts without loss, or every character it would lose lies in a text the
// user agreed to.
bool codePageAllows(const QString& text);

// The gate: throws CodePageRefusal unless codePageAllows(text). For texts handed on as they are to
// a converter that replaces what it cannot hold (the module's arguments).
void checkStorable(const QString& text);

// The gate for a password, which is never converted: throws CodePageRefusal when it holds a
// character the code page lacks.
void checkPassword(const QString& password);

// The gate: the text in Windows-1252; throws CodePageRefusal unless codePageAllows(text).
std::string toAnsi(const QString& text);

// The text as the server keeps it, each unstorable character as '?': for showing and comparing
// what was stored, never for storing.
QString storedForm(const QString& text);

} // namespace dravik
