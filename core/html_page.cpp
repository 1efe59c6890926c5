#include "core/html_page.h"

#include "core/save_file_name.h"
#include "core/text_store.h"

namespace dravik {

namespace {

// Text outside ASCII is converted a run at a time, so a character and its surrogate pair stay
// together; runs of plain ASCII, nearly all of a page, are copied into room made for them at once.
qsizetype RunEnd(QStringView text, qsizetype from, bool ascii)
{
    qsizetype end = from;
    while (end < text.size() && (text[end].unicode() < 0x80) == ascii)
        ++end;
    return end;
}

void AppendAscii(QByteArray& out, QStringView run)
{
    const qsizetype at = out.size();
    out.resize(at + run.size());
    char* to = out.data() + at;
    for (const QChar c : run)
        *to++ = char(c.unicode());
}

void AppendUtf8(QByteArray& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const bool ascii = text[i].unicode() < 0x80;
        const qsizetype end = RunEnd(text, i, ascii);
        if (ascii)
            AppendAscii(out, text.sliced(i, end - i));
        else
            out += text.sliced(i, end - i).toUtf8();
        i = end;
    }
}

const char* EntityOf(char16_t c)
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

// The same escaping as HtmlEscape, straight into the page's bytes.
void AppendEscapedUtf8(QByteArray& out, QStringView value)
{
    qsizetype plain = 0; // start of the value not appended yet
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        const char* entity = c < 0x80 ? EntityOf(c) : nullptr;
        if (!entity)
            continue;
        AppendUtf8(out, value.sliced(plain, i - plain));
        out += entity;
        plain = i + 1;
    }
    AppendUtf8(out, value.sliced(plain));
}

} // namespace

QString WithHtmExtension(const QString& path)
{
    return SaveFileName::WithExtension(path, QStringLiteral(".htm"));
}

QString HtmlEscape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (const char* entity = c.unicode() < 0x80 ? EntityOf(c.unicode()) : nullptr)
            out += QLatin1String(entity);
        else
            out += c;
    }
    return out;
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
        AppendUtf8(m_utf8, markup.sliced(plain, i - plain));
        if (kind == u'%')
            m_utf8 += '%';
        else if (next != values.end())
            AppendEscapedUtf8(m_utf8, *next++);
        ++i;
        plain = i + 1;
    }
    AppendUtf8(m_utf8, markup.sliced(plain));
}

bool CHtmlPage::save(const QString& path, QString* error) const
{
    // The store keeps HTML pages in UTF-8, which the page already is.
    Q_ASSERT(TextStore::rule(TextFile::HtmlPage).encoding == TextEncoding::Utf8);
    return TextStore::writeBytes(path, m_utf8, error);
}

} // namespace dravik
