#include "core/text/tagged_text.h"

#include <algorithm>
#include <string>

#include "serverapi/wire/numbers.h"

namespace dravik {

namespace {

// Every character outside Latin-1 becomes '?', which ends a number just as the original character does.
// Written straight into the one string: a plan's load reads a few numbers of every task.
std::string latin1(QStringView text)
{
    std::string bytes(static_cast<std::size_t>(text.size()), '?');
    std::transform(text.begin(), text.end(), bytes.begin(),
        [](QChar c) { return c.unicode() < 0x100 ? static_cast<char>(c.unicode()) : '?'; });
    return bytes;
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
    return ombrix::numbers::leadingInt(latin1(text));
}

qint64 TaggedText::toLong(QStringView text)
{
    return ombrix::numbers::leadingInteger(latin1(text));
}

double TaggedText::toDouble(QStringView text)
{
    return ombrix::numbers::leadingReal(latin1(text));
}

QString TaggedText::money(double value)
{
    return QString::fromLatin1(ombrix::numbers::money(value));
}

QString TaggedText::seconds(const QDateTime& time)
{
    return QString::number(time.isValid() ? time.toSecsSinceEpoch() : 0);
}

QDateTime TaggedText::fromSeconds(QStringView text)
{
    return QDateTime::fromSecsSinceEpoch(toLong(text));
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
