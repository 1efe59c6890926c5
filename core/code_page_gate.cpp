#include "core/code_page_gate.h"

#include "core/code_page_check.h"
#include "core/prompt.h"
#include "serverapi/wire/windows1252.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

namespace dravik {

namespace {

// A store may convert on any thread (the server search runs on a worker), so the agreements are
// guarded.
QMutex& ConsentMutex()
{
    static QMutex mutex;
    return mutex;
}

// The texts agreed to for the rest of the run, each matched whole.
QSet<QString>& Consented()
{
    static QSet<QString> texts;
    return texts;
}

// The texts agreed to for the stores still running, by store.
struct StoreConsent {
    quint64 id;
    QStringList texts;
};
QList<StoreConsent>& StoreConsents()
{
    static QList<StoreConsent> stores;
    return stores;
}
quint64 g_nextStore = 1;

// A refusal names no more of the text than fits on a line.
constexpr qsizetype kShownLength = 60;

} // namespace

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

void grantCodePageConsent(const QStringList& texts)
{
    QMutexLocker lock(&ConsentMutex());
    for (const QString& text : texts)
        if (!unstorableCharacters(text).isEmpty())
            Consented().insert(text);
}

CodePageStoreConsent::CodePageStoreConsent(const QStringList& texts)
{
    QStringList kept;
    for (const QString& text : texts)
        if (!text.isEmpty() && !kept.contains(text))
            kept.append(text);
    QMutexLocker lock(&ConsentMutex());
    m_id = g_nextStore++;
    StoreConsents().append({ m_id, kept });
}

CodePageStoreConsent::~CodePageStoreConsent()
{
    QMutexLocker lock(&ConsentMutex());
    StoreConsents().removeIf([this](const StoreConsent& store) { return store.id == m_id; });
}

bool codePageAllows(const QString& text)
{
    if (unstorableCharacters(text).isEmpty())
        return true;
    QStringList running;
    {
        QMutexLocker lock(&ConsentMutex());
        if (Consented().contains(text))
            return true;
        for (const StoreConsent& store : StoreConsents())
            running += store.texts;
    }
    // Longest first, so that a text agreed to whole is taken out before any shorter one inside it.
    std::stable_sort(running.begin(), running.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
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

} // namespace dravik
