#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace dravik {

// The server and the exchange files keep texts in Windows-1252, and the one conversion to it (toAnsi,
// code_page_gate.h) refuses a text that would lose a character unless the user agreed here. Whatever
// stores what a user typed asks here first, once per store.

// The characters of a text that Windows-1252 has no form for, each once, in the order they first
// occur (a character beyond the basic plane is one entry of two code units).
QStringList unstorableCharacters(const QString& text);

// A password is never converted: it would match every other password that loses the same letters.
// Empty when the password can be sent as typed; otherwise what the user is told, naming the
// characters.
QString unstorablePasswordMessage(const QString& password);

class CodePageStoreConsent;

// Collects the texts about to be stored with the places the user typed them, and asks before the
// store goes on. Keep it until the store has been sent: the texts built around the agreed ones are
// let through only while it lives.
class CodePageCheck {
public:
    static const QString kCaption;

    // action: what the user asked for, as the question names it ("save", "import", "export", "send").
    explicit CodePageCheck(QString action = QStringLiteral("save"));
    ~CodePageCheck();
    CodePageCheck(CodePageCheck&&) noexcept;
    CodePageCheck& operator=(CodePageCheck&&) noexcept;

    // One text about to be stored; where names it for the user (the field, the task or the row). A
    // text of several lines names the line of each finding too.
    void add(const QString& where, const QString& text);

    // A text stored in place of those added, built around them (rich text's markup around its plain
    // text): not named again, but covered by the same answer.
    void addComposed(const QString& text);

    bool isEmpty() const { return m_places.isEmpty(); }
    // "where: characters", one per finding, in the order added.
    QStringList places() const;
    QString message() const;

    // True when the store may go on: nothing was found, or the user chose to store the texts with
    // those characters replaced by '?', which lets the conversion replace them in exactly the texts
    // added here (and, while this check lives, in the texts built around them). Going back to edit
    // is the default answer.
    bool confirm() const;

private:
    struct Place {
        QString where;
        QStringList characters;
    };
    QString m_action;
    QList<Place> m_places;
    QStringList m_texts; // whole, as the conversion will meet them
    QStringList m_composed;
    mutable std::unique_ptr<CodePageStoreConsent> m_store;
};

} // namespace dravik
