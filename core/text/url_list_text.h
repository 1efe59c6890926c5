#pragma once

#include <QString>
#include <QStringList>

namespace dravik {

// The link list of a task: the attachment file "dvk_url.url", which travels unpacked.
// "<URL>\n", one link per line, "<URL_END>\n"; tags compared without regard to case.
class UrlListText {
public:
    static const QString kFileName; // "dvk_url.url"

    static QString format(const QStringList& links);
    // Only web and file-transfer links are ever handed to the desktop: a link from the server
    // must not run a local program or open a local file.
    static bool isOpenableLink(const QString& link);
};

// The links in the reverse order of the lines; empty when the first line is not "<URL>". A text
// without "<URL_END>" ends at its end.
QStringList ParseUrlList(const QString& text);

} // namespace dravik
