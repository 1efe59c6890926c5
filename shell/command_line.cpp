/*
 * Cuts the start-up line into words in one forward scan, counting beyond the stored five so that a
 * sixth word rules out the direct login.
 */
#include "shell/command_line.h"

namespace dravik {

CommandLine CommandLine::split(const QString& line)
{
    CommandLine out;
    QString rest = line.trimmed();
    if (rest.isEmpty())
        return out;
    // Ends the last word too, so indexOf never returns -1 inside the loop.
    rest += QLatin1Char(' ');
    qsizetype from = 0;
    while (from < rest.size()) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '), from);
        if (out.words.size() < kMaxWords)
            out.words.append(rest.mid(from, blank - from));
        ++out.count;
        from = blank + 1;
    }
    return out;
}

CommandLine CommandLine::fromArguments(const QStringList& arguments)
{
    return split(arguments.join(QLatin1Char(' ')));
}

} // namespace dravik
