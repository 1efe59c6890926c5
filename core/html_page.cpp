#include "core/html_page.h"

#include "core/save_file_name.h"
#include "core/text_store.h"

namespace dravik {

QString WithHtmExtension(const QString& path)
{
    return SaveFileName::WithExtension(path, QStringLiteral(".htm"));
}

QString HtmlEscape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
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
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        if (c != u'%' || i + 1 == markup.size()) {
            m_text += c;
            continue;
        }
        const QChar kind = markup[i + 1];
        if (kind == u'%') {
            m_text += u'%';
            ++i;
        } else if (kind == u's' || kind == u'd') {
            if (next != values.end())
                m_text += HtmlEscape(*next++);
            ++i;
        } else {
            m_text += c;
        }
    }
}

bool CHtmlPage::save(const QString& path, QString* error) const
{
    return TextStore::write(TextFile::HtmlPage, path, m_text, error);
}

} // namespace dravik
