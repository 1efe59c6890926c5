#include "core/text/code_page_gate.h"

#include "core/prompt.h"
#include "serverapi/wire/windows1252.h"

#include <QChar>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

namespace dravik {

namespace {

// A store may convert on any thread (the server search runs on a worker), so the agreements are
// guarded.
QMutex& consentMutex()
{
    static QMutex mutex;
    return mutex;
}

// The texts agreed to for the rest of the run, each matched whole.
QSet<QString>& consented()
{
    static QSet<QString> texts;
    return texts;
}

// The texts agreed to for the stores still running, by store.
struct StoreConsent {
    quint64 id;
    QStringList texts;
};
QList<StoreConsent>& storeConsents()
{
    static QList<StoreConsent> stores;
    return stores;
}
quint64 g_nextStore = 1;

// A refusal names no more of the text than fits on a line.
constexpr qsizetype kShownLength = 60;

// The same table the conversion uses decides, so the check and the boundary can never disagree.
bool isStorable(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true; // ASCII and the Latin-1 half Windows-1252 shares
    if (c >= 0xD800 && c <= 0xDFFF)
        return false; // a lone half of a surrogate pair
    return ombrix::utf8ToAnsi(QString::fromUcs4(&c, 1).toStdString()) != "?";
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
        if (!isStorable(c) && !found.contains(character))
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
        shown.append(shownCharacter(c));
    return QStringLiteral("The password cannot hold these characters: %1\n\nThe Quorvex server keeps passwords in "
                          "the Western European character set (Windows-1252) only. Choose a password without them.")
        .arg(shown.join(u' '));
}

QString shownCharacter(const QString& character)
{
    const char32_t c
        = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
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

const QString CodePageRefusal::kCaption = QStringLiteral("Text not stored");

CodePageRefusal::CodePageRefusal(QString text, QStringList characters, bool password)
    : m_text(std::move(text))
    , m_characters(std::move(characters))
    , m_password(password)
{
}

QString CodePageRefusal::message() const
{
    if (m_password)
        return unstorablePasswordMessage(m_text);
    QString shown = m_text.simplified();
    if (shown.size() > kShownLength)
        shown = shown.left(kShownLength) + QStringLiteral("...");
    return QStringLiteral("Nothing was stored: the text \"%1\" holds characters the Quorvex server cannot keep "
                          "(it keeps texts in the Western European character set, Windows-1252, only):\n\n%2\n\n"
                          "Edit the text and store it again.")
        .arg(shown, m_characters.join(u' '));
}

void reportCodePageRefusal(const CodePageRefusal& refusal)
{
    showMessage(refusal.message(), PromptIcon::Warning, CodePageRefusal::kCaption);
}

CodePageConsent::CodePageConsent(QStringList shown, QStringList composed)
    : m_shown(std::move(shown))
    , m_composed(std::move(composed))
{
}

CodePageConsentScope::CodePageConsentScope(const CodePageConsent& consent)
{
    QStringList kept;
    for (const QString& text : consent.shown() + consent.composed())
        if (!text.isEmpty() && !kept.contains(text))
            kept.append(text);
    QMutexLocker lock(&consentMutex());
    for (const QString& text : consent.shown())
        if (!unstorableCharacters(text).isEmpty())
            consented().insert(text);
    m_id = g_nextStore++;
    storeConsents().append({ m_id, kept });
}

CodePageConsentScope::~CodePageConsentScope()
{
    QMutexLocker lock(&consentMutex());
    storeConsents().removeIf([this](const StoreConsent& store) { return store.id == m_id; });
}

bool codePageAllows(const QString& text)
{
    if (unstorableCharacters(text).isEmpty())
        return true;
    QStringList running;
    {
        QMutexLocker lock(&consentMutex());
        if (consented().contains(text))
            return true;
        for (const StoreConsent& store : storeConsents())
            running += store.texts;
    }
    // Longest first, so that a text agreed to whole is taken out before any shorter one inside it.
    std::stable_sort(
        running.begin(), running.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString rest = text;
    for (const QString& agreed : running) {
        // A part of an agreed text (cut to a field's width, trimmed) is agreed too.
        if (agreed.contains(text))
            return true;
        rest.remove(agreed);
    }
    return unstorableCharacters(rest).isEmpty();
}

void checkStorable(const QString& text)
{
    if (!codePageAllows(text))
        throw CodePageRefusal(text, unstorableCharacters(text));
}

void checkPassword(const QString& password)
{
    if (QStringList characters = unstorableCharacters(password); !characters.isEmpty())
        throw CodePageRefusal(password, std::move(characters), true);
}

std::string toAnsi(const QString& text)
{
    checkStorable(text);
    return ombrix::utf8ToAnsi(text.toStdString());
}

QString storedForm(const QString& text)
{
    return QString::fromStdString(ombrix::ansiToUtf8(ombrix::utf8ToAnsi(text.toStdString())));
}

QString fromAnsi(std::string_view ansi)
{
    if (ansi.data() == nullptr)
        return QString();
    // The code page is Latin-1 outside 80-9F, and a plan's texts seldom hold those bytes, so most
    // texts are widened byte by byte in the one pass that looks for them, instead of a pass through
    // UTF-8.
    QString text(qsizetype(ansi.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : ansi) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F) {
            const std::string utf8 = ombrix::ansiToUtf8(ansi);
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        }
        *out++ = byte;
    }
    return text;
}

} // namespace dravik
