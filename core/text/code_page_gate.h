#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>
#include <string_view>

namespace dravik {

// The one way a program text becomes Windows-1252, for the server and for the code-page files. A
// character the code page has no form for is turned into '?' only when the user has agreed to it
// for that text (code_page_check.h asks) and the store has handed that agreement here; any other
// text is refused, so a store that forgot to ask fails with a message instead of keeping '?'
// without a word.

// The characters of a text that Windows-1252 has no form for, each once, in the order they first
// occur (a character beyond the basic plane is one entry of two code units).
QStringList unstorableCharacters(const QString& text);

// How a character is named to the user: itself when it can be seen on its own, else its code.
QString shownCharacter(const QString& character);

// A password is never converted: it would match every other password that loses the same letters.
// Empty when the password can be sent as typed; otherwise what the user is told, naming the
// characters.
QString unstorablePasswordMessage(const QString& password);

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

// What the user agreed to for one store: the texts they were shown, and the texts the store builds
// around those (rich text's markup around its plain text). A plain value: asking the user yields
// it, and nothing lets a character through until the store hands it to the gate.
class CodePageConsent {
public:
    CodePageConsent() = default;
    CodePageConsent(QStringList shown, QStringList composed);
    const QStringList& shown() const { return m_shown; }
    const QStringList& composed() const { return m_composed; }
    bool isEmpty() const { return m_shown.isEmpty() && m_composed.isEmpty(); }

private:
    QStringList m_shown;
    QStringList m_composed;
};

// A store hands its consent to the gate for as long as it runs. The texts shown stay agreed to for
// the rest of the run, since the server keeps them that way from now on; a different text holding
// the same characters was never shown and is refused. What the store builds around them (a
// record, a tagged block, a mail request, cut to a field's width) passes while this lives: a text
// passes when every character it would lose lies in one of its texts, and a part of one of them
// passes too. It ends with the store, so nothing the store did not send rides on it later.
class CodePageConsentScope {
public:
    explicit CodePageConsentScope(const CodePageConsent& consent);
    ~CodePageConsentScope();
    CodePageConsentScope(const CodePageConsentScope&) = delete;
    CodePageConsentScope& operator=(const CodePageConsentScope&) = delete;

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

// Texts from the code page: every byte has a character, so the way back never refuses.
QString fromAnsi(std::string_view ansi);

// The text as the server keeps it, each unstorable character as '?': for showing and comparing
// what was stored, never for storing.
QString storedForm(const QString& text);

} // namespace dravik
