/*
 * Reads and writes the pieces of a line-based text format: lines, items in angle brackets,
 * separated fields, numbers and times. Number parsing follows the C functions in skipping leading
 * blanks and ignoring what follows the number, and input without a number gives zero, not an
 * error. Fields walks one text from left to right, and its position is the only state kept here.
 */
#include "core/tagged_text.h"

#include <QByteArray>

#include <charconv>
#include <limits>

namespace dravik {

namespace {

// Names the six C blanks explicitly, since QChar::isSpace() would also accept others such as the
// no-break space.
bool isCBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Reads [blanks][sign]digits as a 64-bit value, clamped at the limits like strtol.
qint64 leadingInteger(QStringView text, qint64 low, qint64 high)
{
    qsizetype i = 0;
    while (i < text.size() && isCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool clamped = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (!clamped) {
            // Tests before multiplying, so the value cannot overflow: after 922337203685477580 a
            // digit 7 still fits the 64-bit maximum, while an 8 clamps. For a negative number that
            // 8 gives low, which for toLong() is the exact value.
            if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
                clamped = true;
            else
                value = value * 10 + digit;
        }
    }
    if (clamped)
        return negative ? low : high;
    if (negative)
        value = -value;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

QStringList TaggedText::lines(const QString& text)
{
    QStringList result = text.split(u'\n');
    // Drops just one empty piece, the one after a final newline: "a\n" gives one line, "a\n\n"
    // gives "a" and an empty line, and empty text gives no lines.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

int TaggedText::toInt(QStringView text)
{
    return static_cast<int>(leadingInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 TaggedText::toLong(QStringView text)
{
    return leadingInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

double TaggedText::toDouble(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCBlank(text[i]))
        ++i;
    QByteArray ascii;
    for (; i < text.size() && text[i].unicode() < 128; ++i)
        ascii.append(static_cast<char>(text[i].unicode()));
    // from_chars takes no leading '+', which strtod accepts.
    const char* begin = ascii.constData();
    const char* end = begin + ascii.size();
    // The plus is kept before a minus so that "+-5" fails and gives 0 instead of being read as -5.
    if (begin != end && *begin == '+' && (end - begin < 2 || begin[1] != '-'))
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // Covers both text that is no number and a value outside double's range, such as "1e999";
    // either gives 0.
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

QString TaggedText::money(double value)
{
    return QString::number(value, 'f', 3);
}

QString TaggedText::seconds(const QDateTime& time)
{
    // An invalid time is written as 0, which fromSeconds() reads back as the start of 1970, a
    // valid time.
    return QString::number(time.isValid() ? time.toSecsSinceEpoch() : 0);
}

QDateTime TaggedText::fromSeconds(QStringView text)
{
    return QDateTime::fromSecsSinceEpoch(toLong(text));
}

QString TaggedText::itemBody(const QString& line)
{
    if (line.size() < 2)
        return QString();
    // Cuts the first and last characters whatever they are, so isItemLine() has to be asked first
    // where the brackets matter.
    return line.mid(1, line.size() - 2);
}

bool TaggedText::isItemLine(const QString& line)
{
    return line.size() > 2 && line.startsWith(u'<') && line.endsWith(u'>');
}

QString TaggedText::Fields::next(QChar separator)
{
    if (pos_ >= text_.size())
        return QString();
    const qsizetype at = text_.indexOf(separator, pos_);
    if (at < 0)
        return rest();
    QString field = text_.mid(pos_, at - pos_);
    // Steps over the separator, so "a||b" gives "a", an empty field and "b". An empty result can
    // therefore mean an empty field or the end of the text.
    pos_ = at + 1;
    return field;
}

QString TaggedText::Fields::rest()
{
    QString field = pos_ < text_.size() ? text_.mid(pos_) : QString();
    // Moves to the end even when nothing was left, so every later next() or rest() gives an empty
    // text.
    pos_ = text_.size();
    return field;
}

} // namespace dravik
