#include "core/text/holiday_calendar_text.h"

#include "core/text/tagged_text.h"

#include <QStringList>
#include <QStringView>

namespace dravik {

namespace {

const QString kCalendarTag = QStringLiteral("<CALENDER>");
const QString kCalendarEndTag = QStringLiteral("<ENDCALENDER>");
const QString kYearlyTag = QStringLiteral("<YEARLY>");
const QString kYearlyEndTag = QStringLiteral("<ENDYEARLY>");
const QString kMonthlyTag = QStringLiteral("<MONTHLY>");
const QString kMonthlyEndTag = QStringLiteral("<ENDMONTHLY>");
const QString kOtherTag = QStringLiteral("<OTHER>");
const QString kOtherEndTag = QStringLiteral("<ENDOTHER>");

bool isTag(QStringView line, const QString& tag)
{
    return line.compare(tag, Qt::CaseInsensitive) == 0;
}

// Numbers read like every other project text: leading blanks skipped, 0 for what is no number.
int readNumber(QStringView text)
{
    return TaggedText::toInt(text);
}

// Position just after the n-th comma (n >= 1), or -1 when the line has fewer.
qsizetype afterComma(QStringView line, int n)
{
    qsizetype pos = -1;
    for (int i = 0; i < n; ++i) {
        pos = line.indexOf(u',', pos + 1);
        if (pos < 0)
            return -1;
    }
    return pos + 1;
}

int numberAfterComma(QStringView line, int n)
{
    const qsizetype pos = afterComma(line, n);
    return pos < 0 ? 0 : readNumber(line.mid(pos));
}

// The comment runs from after the n-th comma up to, not including, the line's final character.
QString commentAfterComma(QStringView line, int n)
{
    const qsizetype pos = afterComma(line, n);
    if (pos < 0 || pos >= line.size())
        return {};
    return line.mid(pos, line.size() - pos - 1).toString();
}

// "<month,day,comment>"
YearlyHoliday readYearly(QStringView line)
{
    YearlyHoliday entry;
    entry.month = readNumber(line.mid(qMin<qsizetype>(1, line.size())));
    entry.day = numberAfterComma(line, 1);
    entry.comment = commentAfterComma(line, 2);
    return entry;
}

// "<weekday,f1,f2,f3,f4,f5,f6,comment>". The weekday and the flags are single digits, read at fixed
// positions: each number starts two characters after the previous one.
MonthlyHoliday readMonthly(QStringView line)
{
    MonthlyHoliday entry;
    qsizetype pos = 1;
    entry.weekday = pos < line.size() ? readNumber(line.mid(pos)) : 0;
    for (int& flag : entry.weekFlags) {
        pos += 2;
        flag = pos < line.size() ? readNumber(line.mid(pos)) : 0;
    }
    entry.comment = commentAfterComma(line, 7);
    return entry;
}

// "<month,day,year,comment>"
DateHoliday readDated(QStringView line)
{
    DateHoliday entry;
    entry.month = readNumber(line.mid(qMin<qsizetype>(1, line.size())));
    entry.day = numberAfterComma(line, 1);
    entry.year = numberAfterComma(line, 2);
    entry.comment = commentAfterComma(line, 3);
    return entry;
}

} // namespace

HolidayCalendarText::Reading HolidayCalendarText::read(const QString& text)
{
    Reading reading;
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast(); // the final line feed ends the last line; it does not start another
    if (lines.isEmpty() || !isTag(lines.first(), kCalendarTag))
        return reading;
    reading.opened = true;

    qsizetype next = 1;
    // Each section tag is compared with exactly one line, the next unread one; a line that is not the
    // expected tag is passed over. The end of the text also ends a section.
    auto section = [&](const QString& tag, const QString& endTag, auto&& addEntry) {
        if (next >= lines.size())
            return false;
        if (!isTag(lines[next++], tag))
            return false;
        while (next < lines.size()) {
            const QString& line = lines[next++];
            if (isTag(line, endTag))
                break;
            addEntry(line);
        }
        return true;
    };

    reading.hasYearly = section(
        kYearlyTag, kYearlyEndTag, [&](const QString& line) { reading.lists.yearly.append(readYearly(line)); });
    reading.hasMonthly = section(
        kMonthlyTag, kMonthlyEndTag, [&](const QString& line) { reading.lists.monthly.append(readMonthly(line)); });
    reading.hasOther
        = section(kOtherTag, kOtherEndTag, [&](const QString& line) { reading.lists.dated.append(readDated(line)); });
    return reading;
}

std::optional<TextFault> HolidayCalendarText::commentFault(const QString& comment)
{
    return TaggedText::findReserved(
        QStringLiteral("holiday comment"), comment, { QStringLiteral("\n"), QStringLiteral("\r") });
}

QString HolidayCalendarText::write(const HolidayLists& lists)
{
    const QChar comma(u',');
    QString text;
    text += kCalendarTag + u'\n';

    text += kYearlyTag + u'\n';
    for (const YearlyHoliday& h : lists.yearly)
        text += u'<' + QString::number(h.month) + comma + QString::number(h.day) + comma + h.comment
            + QLatin1String(">\n");
    text += kYearlyEndTag + u'\n';

    text += kMonthlyTag + u'\n';
    for (const MonthlyHoliday& h : lists.monthly) {
        text += u'<' + QString::number(h.weekday);
        for (int flag : h.weekFlags)
            text += comma + QString::number(flag);
        text += comma + h.comment + QLatin1String(">\n");
    }
    text += kMonthlyEndTag + u'\n';

    text += kOtherTag + u'\n';
    for (const DateHoliday& h : lists.dated)
        text += u'<' + QString::number(h.month) + comma + QString::number(h.day) + comma + QString::number(h.year)
            + comma + h.comment + QLatin1String(">\n");
    text += kOtherEndTag + u'\n';

    text += kCalendarEndTag + u'\n';
    return text;
}

} // namespace dravik
