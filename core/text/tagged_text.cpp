#include "core/text/tagged_text.h"

#include "core/text/wire_time.h"

#include <QTimeZone>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "serverapi/wire/numbers.h"

namespace dravik {

namespace {

// Every character outside Latin-1 becomes '?', which ends a number just as the original character does.
char latin1Byte(QChar c)
{
    return c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?';
}

// The number read from the text's Latin-1 bytes. A plan's load reads a few numbers of every task, all
// of them short: those bytes stay on the stack, and only a long text is copied to a string.
template <class Read> auto readLatin1(QStringView text, Read read)
{
    constexpr qsizetype kShort = 40;
    if (text.size() <= kShort) {
        char bytes[kShort];
        std::transform(text.begin(), text.end(), bytes, latin1Byte);
        return read(std::string_view(bytes, std::size_t(text.size())));
    }
    std::string bytes(static_cast<std::size_t>(text.size()), '?');
    std::transform(text.begin(), text.end(), bytes.begin(), latin1Byte);
    return read(std::string_view(bytes));
}

bool isCBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A number written as plain digits with at most one point and fifteen digits in all ("12.500",
// "-3", ".5"): its digits are an exact integer below 2^53 and the power of ten it is divided by is
// exact too, so the one correctly rounded division gives the double nearest the decimal, just as the C
// library's reading does. Anything else (an exponent, a hexadecimal or a longer number) is left to it.
std::optional<double> plainDecimal(QStringView text)
{
    static constexpr double kPowers[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    constexpr int kMostDigits = 15;
    qsizetype i = 0;
    while (i < text.size() && isCBlank(text[i].unicode()))
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1; // none until the point
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else if (c >= u'0' && c <= u'9') {
            if (++count > kMostDigits)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else {
            if (c == u'e' || c == u'E' || ((c == u'x' || c == u'X') && count == 1 && digits == 0 && decimals < 0))
                return std::nullopt;
            break;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = double(digits) / kPowers[std::max(decimals, 0)];
    return negative ? -value : value;
}

} // namespace

QStringList TaggedText::lines(const QString& text)
{
    QStringList result = text.split(u'\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

int TaggedText::toInt(QStringView text)
{
    // Most texts read as integers are short plain numbers (task and report numbers, units), read a
    // few hundred thousand times in a large plan's open: those are read straight. Nine digits never
    // reach the clamp.
    if (!text.isEmpty() && text.size() <= 9) {
        int value = 0;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9')
                return readLatin1(text, ombrix::numbers::leadingInt);
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    }
    return readLatin1(text, ombrix::numbers::leadingInt);
}

qint64 TaggedText::toLong(QStringView text)
{
    return readLatin1(text, ombrix::numbers::leadingInteger);
}

double TaggedText::toDouble(QStringView text)
{
    if (const std::optional<double> plain = plainDecimal(text))
        return *plain;
    return readLatin1(text, ombrix::numbers::leadingReal);
}

QString TaggedText::money(double value)
{
    return QString::fromLatin1(ombrix::numbers::money(value));
}

QString TaggedText::seconds(const QDateTime& time)
{
    return QString::number(time.isValid() ? time.toSecsSinceEpoch() : 0);
}

QString TaggedText::dateSeconds(const QDateTime& date)
{
    if (date.isValid() && date.timeSpec() == Qt::LocalTime && date.time() == QTime(0, 0))
        if (const std::optional<std::int32_t> s = WireTime::secondsOf(date.date()))
            return QString::number(*s);
    return seconds(date);
}

QDateTime TaggedText::fromSeconds(QStringView text)
{
    return QDateTime::fromSecsSinceEpoch(toLong(text));
}

QDateTime TaggedText::fromDateSeconds(QStringView text)
{
    const qint64 s = toLong(text);
    if (s > 0 && s <= std::numeric_limits<std::int32_t>::max())
        return WireTime::instantOf(static_cast<std::int32_t>(s));
    return QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc());
}

QString TextFault::message() const
{
    if (atEnd)
        return QStringLiteral("The %1 cannot end with \"%2\".").arg(field, piece);
    QString what;
    if (piece == u",")
        what = QStringLiteral("a comma");
    else if (piece == u"\n" || piece == u"\r")
        what = QStringLiteral("a line break");
    else if (piece == u"'")
        what = QStringLiteral("a single quote (')");
    else if (piece.size() > 1 && piece.endsWith(u'\n'))
        what = QStringLiteral("the text \"%1\" at the end of a line").arg(piece.chopped(1));
    else
        what = QStringLiteral("the text \"%1\"").arg(piece);
    return QStringLiteral("The %1 cannot contain %2.").arg(field, what);
}

std::optional<TextFault> TaggedText::findReserved(
    const QString& field, const QString& value, const QStringList& pieces, QStringView after)
{
    for (const QString& piece : pieces)
        if (value.contains(piece))
            return TextFault{ field, piece };
    if (after.isEmpty())
        return std::nullopt;
    // None lies wholly in the value now, so a piece starting in it runs on into what follows.
    const QString written = value + after.toString();
    for (const QString& piece : pieces) {
        const qsizetype at = written.indexOf(piece, qMax<qsizetype>(0, value.size() - piece.size() + 1));
        if (at >= 0 && at < value.size())
            return TextFault{ field, value.mid(at), true };
    }
    return std::nullopt;
}

QString TaggedText::itemBody(const QString& line)
{
    if (line.size() < 2)
        return QString();
    return line.mid(1, line.size() - 2);
}

bool TaggedText::isItemLine(const QString& line)
{
    return line.size() > 2 && line.startsWith(u'<') && line.endsWith(u'>');
}

QString TaggedText::Fields::next(QChar separator)
{
    if (m_pos >= m_text.size())
        return QString();
    const qsizetype at = m_text.indexOf(separator, m_pos);
    if (at < 0)
        return rest();
    QString field = m_text.mid(m_pos, at - m_pos);
    m_pos = at + 1;
    return field;
}

QString TaggedText::Fields::rest()
{
    QString field = m_pos < m_text.size() ? m_text.mid(m_pos) : QString();
    m_pos = m_text.size();
    return field;
}

} // namespace dravik
