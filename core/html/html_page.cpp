#include "core/html/html_page.h"

#include "core/files/save_file_name.h"
#include "core/files/text_store.h"

namespace dravik {

namespace {

// Text outside ASCII is converted a run at a time, so a character and its surrogate pair stay
// together; runs of plain ASCII, nearly all of a page, are copied into room made for them at once.
// A high surrogate that ends a piece is held until the next piece shows whether it starts with the
// other half, so the bytes are those of the page's text converted as a whole.
qsizetype runEnd(QStringView text, qsizetype from, bool ascii)
{
    qsizetype end = from;
    while (end < text.size() && (text[end].unicode() < 0x80) == ascii)
        ++end;
    return end;
}

void flushHeld(QByteArray& out, char16_t& held)
{
    if (!held)
        return;
    const QChar lone(held);
    out += QStringView(&lone, 1).toUtf8();
    held = 0;
}

void appendAscii(QByteArray& out, char16_t& held, QStringView run)
{
    flushHeld(out, held);
    const qsizetype at = out.size();
    out.resize(at + run.size());
    char* to = out.data() + at;
    for (const QChar c : run)
        *to++ = char(c.unicode());
}

void appendNonAscii(QByteArray& out, char16_t& held, QStringView run)
{
    QString joined;
    if (held && QChar::isLowSurrogate(run.front().unicode())) {
        joined.reserve(run.size() + 1);
        joined += QChar(held);
        joined += run;
        run = joined;
        held = 0;
    }
    flushHeld(out, held);
    if (QChar::isHighSurrogate(run.back().unicode())) {
        held = run.back().unicode();
        run.chop(1);
    }
    out += run.toUtf8();
}

void appendUtf8(QByteArray& out, char16_t& held, QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const bool ascii = text[i].unicode() < 0x80;
        const qsizetype end = runEnd(text, i, ascii);
        if (ascii)
            appendAscii(out, held, text.sliced(i, end - i));
        else
            appendNonAscii(out, held, text.sliced(i, end - i));
        i = end;
    }
}

const char* entityOf(char16_t c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;";
    default:
        return nullptr;
    }
}

// The same escaping as htmlEscape, straight into the page's bytes.
void appendEscapedUtf8(QByteArray& out, char16_t& held, QStringView value)
{
    qsizetype plain = 0; // start of the value not appended yet
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        const char* entity = c < 0x80 ? entityOf(c) : nullptr;
        if (!entity)
            continue;
        appendUtf8(out, held, value.sliced(plain, i - plain));
        flushHeld(out, held);
        out += entity;
        plain = i + 1;
    }
    appendUtf8(out, held, value.sliced(plain));
}

} // namespace

QString withHtmExtension(const QString& path)
{
    return SaveFileName::withExtension(path, QStringLiteral(".htm"));
}

QString htmlEscape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (const char* entity = c.unicode() < 0x80 ? entityOf(c.unicode()) : nullptr)
            out += QLatin1String(entity);
        else
            out += c;
    }
    return out;
}

CHtmlPage::CHtmlPage(QIODevice& out)
    : m_out(&out)
{
}

bool CHtmlPage::saveAsMade(const QString& path, const std::function<void(CHtmlPage&)>& make, QString* error)
{
    // The store keeps HTML pages in UTF-8, which the page already is.
    Q_ASSERT(TextStore::rule(TextFile::HtmlPage).encoding == TextEncoding::Utf8);
    return TextStore::writeWith(
        TextFile::HtmlPage, path,
        [&](QIODevice& file) {
            CHtmlPage page(file);
            make(page);
            return page.finish();
        },
        error);
}

void CHtmlPage::sendKept()
{
    // After a failed write the rest of the page is made but sent nowhere: the write has failed.
    if (!m_failed && m_out->write(m_utf8) != m_utf8.size())
        m_failed = true;
    m_sent += m_utf8.size();
    m_utf8.resize(0); // the room stays for the next piece
}

bool CHtmlPage::finish()
{
    if (!m_out)
        return true;
    flushHeld(m_utf8, m_held);
    sendKept();
    return !m_failed;
}

void CHtmlPage::begin(const QString& title)
{
    write(u"<html><head><meta charset=\"utf-8\"><title>%s</title></head><body>", { title });
}

void CHtmlPage::end()
{
    write(u"</body></html>");
}

void CHtmlPage::write(QStringView markup, std::initializer_list<QString> values)
{
    const QString* next = values.begin();
    qsizetype plain = 0; // start of the markup not appended yet
    for (qsizetype i = 0; i < markup.size(); ++i) {
        if (markup[i] != u'%' || i + 1 == markup.size())
            continue;
        const QChar kind = markup[i + 1];
        if (kind != u'%' && kind != u's' && kind != u'd')
            continue;
        appendUtf8(m_utf8, m_held, markup.sliced(plain, i - plain));
        if (kind == u'%')
            appendAscii(m_utf8, m_held, u"%");
        else if (next != values.end())
            appendEscapedUtf8(m_utf8, m_held, *next++);
        ++i;
        plain = i + 1;
    }
    appendUtf8(m_utf8, m_held, markup.sliced(plain));
    if (m_out && m_utf8.size() >= kSendAt)
        sendKept();
}

QString CHtmlPage::text() const
{
    QString text = QString::fromUtf8(m_utf8);
    if (m_held)
        text += QChar(m_held);
    return text;
}

bool CHtmlPage::save(const QString& path, QString* error) const
{
    // The store keeps HTML pages in UTF-8, which the page already is.
    Q_ASSERT(TextStore::rule(TextFile::HtmlPage).encoding == TextEncoding::Utf8);
    if (!m_held)
        return TextStore::writeBytes(TextFile::HtmlPage, path, m_utf8, error);
    QByteArray bytes = m_utf8;
    char16_t held = m_held;
    flushHeld(bytes, held);
    return TextStore::writeBytes(TextFile::HtmlPage, path, bytes, error);
}

} // namespace dravik
