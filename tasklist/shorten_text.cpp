/*
 * Cuts a text to a pixel width measured by the caller's function.
 */
#include "tasklist/shorten_text.h"

namespace dravik {

QString ShortenText(const QString& text, int available, int margin, const std::function<int(QStringView)>& width)
{
    if (text.isEmpty() || width(text) + margin <= available)
        return text;
    const QString dots = QStringLiteral("...");
    const int dotsWidth = width(dots);
    qsizetype length = text.size();
    // With 10 per character, margin 5 and 60 available, "abcdefgh" gives "ab...": 20 + 5 + 30
    // fits, 30 + 5 + 30 does not.
    while (length > 1 && width(QStringView(text).left(length)) + margin + dotsWidth > available)
        --length;
    return text.left(length) + dots;
}

} // namespace dravik
