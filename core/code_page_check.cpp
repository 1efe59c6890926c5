#include "core/code_page_check.h"

#include "core/code_page_gate.h"
#include "core/prompt.h"
#include "serverapi/wire/windows1252.h"

#include <QChar>

namespace dravik {

namespace {

// A long list would push the question off the screen; the rest is counted.
constexpr qsizetype kMaxPlacesShown = 15;

// The same table the conversion uses decides, so the check and the boundary can never disagree.
bool IsStorable(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true; // ASCII and the Latin-1 half Windows-1252 shares
    if (c >= 0xD800 && c <= 0xDFFF)
        return false; // a lone half of a surrogate pair
    return ombrix::utf8ToAnsi(QString::fromUcs4(&c, 1).toStdString()) != "?";
}

// How a character is shown in the message: itself when it can be seen on its own, else its code.
QString Shown(const QString& character)
{
    const char32_t c = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
    default:
        return character;
    }
}

} // namespace

QStringList unstorableCharacters(const QString& text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.unicode() < 0x80)
            continue;
        QString character(unit);
        char32_t c = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character += text[i + 1];
            c = QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        }
        if (!IsStorable(c) && !found.contains(character))
            found.append(character);
    }
    return found;
}

QString unstorablePasswordMessage(const QString& password)
{
    const QStringList characters = unstorableCharacters(password);
    if (characters.isEmpty())
        return QString();
    QStringList shown;
    for (const QString& c : characters)
        shown.append(Shown(c));
    return QStringLiteral("The password cannot hold these characters: %1\n\nThe Quorvex server keeps passwords in "
                          "the Western European character set (Windows-1252) only. Choose a password without them.")
        .arg(shown.join(u' '));
}

const QString CodePageCheck::kCaption = QStringLiteral("Characters that cannot be stored");

CodePageCheck::CodePageCheck(QString action)
    : m_action(std::move(action))
{
}

CodePageCheck::~CodePageCheck() = default;
CodePageCheck::CodePageCheck(CodePageCheck&&) noexcept = default;
CodePageCheck& CodePageCheck::operator=(CodePageCheck&&) noexcept = default;

void CodePageCheck::add(const QString& where, const QString& text)
{
    if (unstorableCharacters(text).isEmpty())
        return; // the common case, one pass
    m_texts.append(text);
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList characters = unstorableCharacters(lines[n]);
        if (characters.isEmpty())
            continue;
        const QString place
            = lines.size() > 1 ? QStringLiteral("%1, line %2").arg(where).arg(n + 1) : where;
        m_places.append({ place, characters });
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
            shown.append(Shown(c));
        out.append(p.where + QStringLiteral(": ") + shown.join(u' '));
    }
    return out;
}

QString CodePageCheck::message() const
{
    QStringList list = places();
    if (list.size() > kMaxPlacesShown) {
        const qsizetype more = list.size() - kMaxPlacesShown;
        list = list.mid(0, kMaxPlacesShown);
        list.append(QStringLiteral("... and %1 more").arg(more));
    }
    return QStringLiteral("These characters cannot be stored: the Quorvex server and its files keep texts in the "
                          "Western European character set (Windows-1252) only.\n\n%1\n\n"
                          "Click 'No' to go back and edit them, or 'Yes' to %2 with each of them replaced by "
                          "\"?\".")
        .arg(list.join(u'\n'), m_action);
}

bool CodePageCheck::confirm() const
{
    if (isEmpty())
        return true;
    if (prompt().message(kCaption, message(), PromptButtons::YesNo, PromptIcon::Warning, PromptAnswer::No)
        != PromptAnswer::Yes)
        return false;
    // The answer is what lets the conversion replace these texts' characters; nothing else does.
    // The texts shown stay agreed to; what the store builds around them only for this store.
    grantCodePageConsent(m_texts);
    m_store = std::make_unique<CodePageStoreConsent>(m_texts + m_composed);
    return true;
}

} // namespace dravik
