#include "core/code_page_gate.h"

#include "core/code_page_check.h"
#include "core/prompt.h"
#include "serverapi/wire/windows1252.h"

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

// Longest first, so that a text agreed to whole is taken out before any shorter one inside it.
QStringList& Consented()
{
    static QStringList texts;
    return texts;
}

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
    QStringList& consented = Consented();
    for (const QString& text : texts)
        if (!text.isEmpty() && !consented.contains(text))
            consented.append(text);
    std::stable_sort(consented.begin(), consented.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

bool codePageAllows(const QString& text)
{
    if (unstorableCharacters(text).isEmpty())
        return true;
    QString rest = text;
    {
        QMutexLocker lock(&ConsentMutex());
        for (const QString& agreed : Consented()) {
            // A part of an agreed text (cut to a field's width, trimmed) is agreed too.
            if (agreed.contains(text))
                return true;
            rest.remove(agreed);
        }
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
