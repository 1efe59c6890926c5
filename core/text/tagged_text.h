#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace dravik {

// A value the user typed that its tagged text cannot carry so that every reader, ours and the
// installations' older ones, reads it back as typed: the field, as the user knows it, and the
// separator or tag it holds.
struct TextFault {
    QString field;
    QString piece;
    // The piece is the value's end, which makes a tag with what its text puts after it.
    bool atEnd = false;

    // "The risk name cannot contain a comma.", "The risk name cannot end with "<ENDRISK"."
    QString message() const;

    bool operator==(const TextFault&) const = default;
};

// The lexical conventions every tagged text of the reserved records shares: lines end with a
// single "\n", numbers are read the way the C library's decimal conversions read them, money has
// three decimals, dates are seconds since 1970, flags are "y" and "n". Keeping them in one place
// makes every reader and writer agree byte for byte, whatever the user's locale.
class TaggedText {
public:
    // The lines of a text split at "\n"; a final line feed yields no extra empty line.
    static QStringList lines(const QString& text);

    // Leading blanks skipped, an optional sign, then digits up to the first non-digit; 0 when
    // there are none. Values beyond the type's range are clamped instead of overflowing.
    static int toInt(QStringView text);
    static qint64 toLong(QStringView text);
    // The longest leading decimal number ("12.5", "-3", "1e3"), read in the C locale; 0.0 when none.
    static double toDouble(QStringView text);

    // "%.3f" in the C locale.
    static QString money(double value);
    // "%ld" of the seconds since 1970; an invalid time is written as 0.
    // A date: a day the plan holds (local midnight) as the plan stores its days (WireTime::secondsOf),
    // any other time, such as one read from a record and kept, at its own second.
    static QString dateSeconds(const QDateTime& date);
    static QString seconds(const QDateTime& time);
    // The time of a "%ld" field, in local time: a moment, such as when a risk-log event was saved.
    static QDateTime fromSeconds(QStringView text);
    // The date of a "%ld" field, kept as the instant the text holds (in UTC, as WireTime::instantOf
    // keeps a record's date), so that no reader takes it for a day the plan holds at local midnight:
    // WireTime::dayOf reads its day, and dateSeconds writes it back at its own second. 0 stays the
    // 1970 instant, which every reader takes for no date.
    static QDateTime fromDateSeconds(QStringView text);

    static QString flag(bool set) { return set ? QStringLiteral("y") : QStringLiteral("n"); }
    // Only exactly "y" sets a flag.
    static bool isFlag(QStringView text) { return text == u"y"; }

    // The first of pieces (compared exactly) that value holds, as a fault of field. Nothing escapes a
    // separator in these texts, so a value holding one has to be refused before it is written. A
    // reader that looks for a tag anywhere in its text also finds one that the value's end makes with
    // the characters its writer always puts after it (after): that end is a fault too.
    static std::optional<TextFault> findReserved(
        const QString& field, const QString& value, const QStringList& pieces, QStringView after = {});

    // An item line without its enclosing first and last character ("<...>").
    static QString itemBody(const QString& line);
    // A line of the form "<...>" with something between the brackets.
    static bool isItemLine(const QString& line);

    // Walks a list of fields, each taken up to the next separator; the last runs to the end.
    class Fields {
    public:
        explicit Fields(QString text)
            : m_text(std::move(text))
        {
        }
        // The field up to the next separator (the separator is consumed), or the rest when none.
        QString next(QChar separator = u',');
        // Everything not yet taken.
        QString rest();
        bool atEnd() const { return m_pos >= m_text.size(); }
        // Whether a separator follows somewhere in what is not yet taken.
        bool hasAhead(QChar separator = u',') const { return m_text.indexOf(separator, m_pos) >= 0; }

    private:
        QString m_text;
        qsizetype m_pos = 0;
    };
};

} // namespace dravik
