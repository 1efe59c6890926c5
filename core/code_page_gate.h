#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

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

// Records that the user agreed to store these texts with their unstorable characters replaced. For
// the rest of the run the agreement covers exactly these texts, since the server now keeps them that
// way; a different text holding the same characters was never shown and is refused.
void grantCodePageConsent(const QStringList& texts);

// The same agreement for the one store it was asked for, which builds texts around the agreed ones
// (a record, a tagged block, a mail request) and cuts them to a field's width: while it lives, a
// text passes when every character it would lose lies in one of these texts, and a part of one of
// them passes too. It ends with the store, so nothing the store did not send rides on it later.
class CodePageStoreConsent {
public:
    explicit CodePageStoreConsent(const QStringList& texts);
    ~CodePageStoreConsent();
    CodePageStoreConsent(const CodePageStoreConsent&) = delete;
    CodePageStoreConsent& operator=(const CodePageStoreConsent&) = delete;

private:
    quint64 m_id;
};

// True when the text converts without loss, is a text the user agreed to, or every character it
// would lose lies in a text agreed to for a store still running.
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
