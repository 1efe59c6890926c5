/*
 * Writes a task's links between two tag lines, reads such a text back, and decides by scheme and
 * host whether a link may be opened.
 */
#include "core/text/url_list_text.h"

#include "core/text/tagged_text.h"

#include <QUrl>

namespace dravik {

namespace {

const QString kOpen = QStringLiteral("<URL>");
const QString kEnd = QStringLiteral("<URL_END>");

} // namespace

const QString UrlListText::kFileName = QStringLiteral("dvk_url.url");

QString UrlListText::format(const QStringList& links)
{
    QString text = kOpen + u'\n';
    for (const QString& link : links)
        text += link + u'\n';
    return text + kEnd + u'\n';
}

bool UrlListText::isOpenableLink(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // A bare name without a scheme parses as a path, so its host is empty and it is refused here.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp";
}

QStringList ParseUrlList(const QString& text)
{
    QStringList links;
    const QStringList lines = TaggedText::lines(text);
    if (lines.isEmpty() || lines.first().compare(kOpen, Qt::CaseInsensitive) != 0)
        return links;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].compare(kEnd, Qt::CaseInsensitive) == 0)
            break;
        // Prepending reverses the lines: A, B in the file gives B, A, so formatting a parsed list
        // flips the file's order.
        links.prepend(lines[i]);
    }
    return links;
}

} // namespace dravik
