/*
 * Both functions count the leading characters to drop and copy what follows; text with nothing to
 * drop is returned unchanged, all-blank text empty.
 */
#include "core/text/text_trim.h"

namespace dravik {

QString trimLeadingSpace(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i == 0 ? text : text.mid(i);
}

QString trimLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    return i == 0 ? text : text.mid(i);
}

} // namespace dravik
