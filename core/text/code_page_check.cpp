/*
 * Gathers the texts of one store, finds the characters Windows-1252 cannot hold, and asks the user
 * once whether they may be replaced. add() records both the whole text and a place per affected
 * line; addComposed() records only the text. ask() comes after all of them and turns the answer
 * into a consent, or into nothing when the store must stop.
 */
#include "core/text/code_page_check.h"

#include "core/prompt.h"

namespace dravik {

namespace {

// A long list would push the question off the screen; the rest is counted.
constexpr qsizetype kMaxPlacesShown = 15;

} // namespace

const QString CodePageCheck::kCaption = QStringLiteral("Characters that cannot be stored");

CodePageCheck::CodePageCheck(QString action)
    : m_action(std::move(action))
{
}

void CodePageCheck::add(const QString& where, const QString& text, ShowField showField)
{
    if (unstorableCharacters(text).isEmpty())
        return; // the common case, one pass
    m_texts.append(text);
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList characters = unstorableCharacters(lines[n]);
        if (characters.isEmpty())
            continue;
        const QString place = lines.size() > 1 ? QStringLiteral("%1, line %2").arg(where).arg(n + 1) : where;
        m_places.append({ place, characters, showField });
    }
}

void CodePageCheck::addComposed(const QString& text)
{
    if (!unstorableCharacters(text).isEmpty())
        m_composed.append(text);
}

QStringList CodePageCheck::places() const
{
    QStringList out;
    for (const Place& p : m_places) {
        QStringList shown;
        for (const QString& c : p.characters)
            shown.append(shownCharacter(c));
        out.append(p.where + QStringLiteral(": ") + shown.join(u' '));
    }
    return out;
}

QString CodePageCheck::message() const
{
    QStringList list = places();
    if (list.size() > kMaxPlacesShown) {
        // With 18 places, 15 are listed and the last line reads "... and 3 more".
        const qsizetype more = list.size() - kMaxPlacesShown;
        list = list.mid(0, kMaxPlacesShown);
        list.append(QStringLiteral("... and %1 more").arg(more));
    }
    // Both values go in through one arg() call, so a "%2" inside a listed place is not taken for
    // the action's marker.
    return QStringLiteral("These characters cannot be stored: the Quorvex server and its files keep texts in the "
                          "Western European character set (Windows-1252) only.\n\n%1\n\n"
                          "Click 'No' to go back and edit them, or 'Yes' to %2 with each of them replaced by "
                          "\"?\".")
        .arg(list.join(u'\n'), m_action);
}

std::optional<CodePageConsent> CodePageCheck::ask() const
{
    // Only places count here: composed texts alone raise no question and give an empty consent.
    if (isEmpty())
        return CodePageConsent();
    if (prompt().message(kCaption, message(), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
        != PromptAnswer::Yes) {
        // There is a first place, as the empty case returned above; its callback is optional and
        // must be tested before the call.
        if (const ShowField& show = m_places.first().showField)
            show();
        return std::nullopt;
    }
    // The answer is what lets the conversion replace these texts' characters; nothing else does.
    return CodePageConsent(m_texts, m_composed);
}

} // namespace dravik
