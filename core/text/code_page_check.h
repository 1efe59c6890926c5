#pragma once

#include "core/text/code_page_gate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dravik {

// The server and the exchange files keep texts in Windows-1252, and the one conversion to it (toAnsi,
// code_page_gate.h) refuses a text that would lose a character unless the user agreed here. Whatever
// stores what a user typed asks here first, once per store, and hands the answer to the gate.

// Collects the texts about to be stored with the places the user typed them, and asks before the
// store goes on.
class CodePageCheck {
public:
    static const QString kCaption;

    // Takes the user to the field a text was typed in.
    using ShowField = std::function<void()>;

    // action: what the user asked for, as the question names it ("save", "import", "export", "send").
    explicit CodePageCheck(QString action = QStringLiteral("save"));

    // One text about to be stored; where names it for the user (the field, the task or the row). A
    // text of several lines names the line of each finding too. showField, when given, takes the
    // user back to where it was typed.
    void add(const QString& where, const QString& text, ShowField showField = {});

    // A text stored in place of those added, built around them (rich text's markup around its plain
    // text): not named again, but covered by the same answer.
    void addComposed(const QString& text);

    bool isEmpty() const { return m_places.isEmpty(); }
    // "where: characters", one per finding, in the order added.
    QStringList places() const;
    QString message() const;

    // Empty when the user goes back to edit, the default answer: the user is then taken to the field
    // of the first text named, when its adder said where that is. Otherwise the store may go on:
    // nothing was found, or the user chose to store the texts with those characters replaced by
    // '?'. The consent covers exactly the texts added here and those built around them; it lets the
    // conversion replace them once the store hands it over (CodePageConsentScope) and not before.
    std::optional<CodePageConsent> ask() const;

private:
    struct Place {
        QString where;
        QStringList characters;
        ShowField showField;
    };
    QString m_action;
    QList<Place> m_places;
    QStringList m_texts; // whole, as the conversion will meet them
    QStringList m_composed;
};

} // namespace dravik
