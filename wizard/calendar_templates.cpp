/*
 * Turns the bytes of a holiday calendar file into named templates, and a chosen template's text
 * into lines for a preview. The file is cut apart as raw bytes and each name and text is decoded
 * afterwards, so the markers are matched before any decoding. The preview takes the decoded text
 * and walks it line by line through three tagged blocks in a fixed order. Nothing is kept between
 * calls.
 */
#include "wizard/calendar_templates.h"

#include "core/text/date_helpers.h"
#include "core/files/text_store.h"

#include <QFileInfo>

namespace dravik::wizard {

QString CalendarTemplateFile(const QString& appDir)
{
    return appDir + QStringLiteral("templates/calendar.tsw");
}

// The count line caps the list: a count of 2 over three entries gives two, a count of 5 over three
// gives three, and a count that isn't a number reads as 0 and gives none.
QList<CalendarTemplate> parseCalendarTemplates(const QByteArray& file)
{
    QList<CalendarTemplate> list;
    const qsizetype firstLf = file.indexOf('\n');
    if (firstLf < 0)
        return list;
    const int count = file.left(firstLf).trimmed().toInt();
    const QByteArray kSeparator("<->\n");
    const QByteArray kName("<NAME>\n");
    const QByteArray kEndName("\n<ENDNAME>\n");
    qsizetype pos = firstLf + 1;
    while (list.size() < count) {
        const qsizetype end = file.indexOf(kSeparator, pos);
        // An entry cut off before its separator is left out.
        if (end < 0)
            break;
        const QByteArray entry = file.mid(pos, end - pos);
        pos = end + kSeparator.size();
        const qsizetype nameAt = entry.indexOf(kName);
        const qsizetype endName = entry.indexOf(kEndName);
        CalendarTemplate t;
        // An empty name makes the two markers share a line feed. With "<NAME>" at 0, endName is 6
        // while nameStart is 7, hence the "- 1" here and the clamp below: mid() takes a length of
        // -1 as everything up to the end.
        if (nameAt >= 0 && endName >= nameAt + kName.size() - 1) {
            const qsizetype nameStart = nameAt + kName.size();
            t.name = TextStore::decode(
                TextFile::CalendarTemplate, entry.mid(nameStart, qMax<qsizetype>(0, endName - nameStart)));
            t.text = TextStore::decode(TextFile::CalendarTemplate, entry.mid(endName + kEndName.size()));
        }
        // An entry without its name tags still takes a place, as an empty template, and counts
        // toward the limit.
        list.append(t);
    }
    return list;
}

QList<CalendarTemplate> readCalendarTemplates(const QString& appDir, QString* refusal)
{
    const QString path = CalendarTemplateFile(appDir);
    QString why;
    const std::optional<QByteArray> bytes = TextStore::readBytes(TextFile::CalendarTemplate, path, &why);
    // A missing file leaves refusal untouched. exists() follows links and is false for one that
    // points nowhere, so isSymLink() is asked too.
    if (!bytes) {
        // Without the file there are simply no templates to offer.
        if (refusal && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
            *refusal = why;
        return {};
    }
    return parseCalendarTemplates(*bytes);
}

// The result points into list and is good only while list lives unchanged. Names must match in
// case.
const CalendarTemplate* findCalendarTemplate(const QList<CalendarTemplate>& list, const QString& name)
{
    for (const CalendarTemplate& t : list)
        if (t.name == name)
            return &t;
    return nullptr;
}

namespace {

bool isTag(const QString& line, const char* tag)
{
    return line.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

// "<a,b,c>" fields split at commas, the brackets removed; the last field keeps any further commas.
QStringList fields(const QString& line, int count)
{
    // With a count of 3, "<1,2,x,y>" gives "1", "2" and "x,y". Too few commas give fewer parts,
    // which the callers read through value() as empty and so as 0.
    QString body = line.mid(1);
    if (body.endsWith(QLatin1Char('>')))
        body.chop(1);
    QStringList parts;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype comma = body.indexOf(QLatin1Char(','));
        if (comma < 0)
            break;
        parts << body.left(comma);
        body = body.mid(comma + 1);
    }
    parts << body;
    return parts;
}

} // namespace

QStringList holidayPreview(const QString& calendarText)
{
    QStringList out;
    const QStringList lines = calendarText.split(QLatin1Char('\n'));
    qsizetype i = 0;
    if (lines.isEmpty() || !isTag(lines[0], "<CALENDER>"))
        return out;
    i = 1;
    // Each block's opening line is used up whether or not it carries the tag.
    auto block = [&](const char* open, const char* close, auto&& each) {
        // The blocks share the cursor i. Without its end tag a block runs to the end of the text
        // and leaves nothing for the later ones.
        if (i >= lines.size())
            return;
        if (!isTag(lines[i++], open))
            return;
        // The callback writes its heading on the first line only, so an empty block shows no
        // heading.
        bool first = true;
        while (i < lines.size() && !isTag(lines[i], close)) {
            each(lines[i], first);
            first = false;
            ++i;
        }
        if (i < lines.size())
            ++i; // the end tag
    };
    block("<YEARLY>", "<ENDYEARLY>", [&](const QString& line, bool first) {
        if (first)
            out << QStringLiteral("Yearly Holidays");
        const QStringList f = fields(line, 3);
        out << QStringLiteral(" %1, %2").arg(MonthName(f.value(0).toInt())).arg(f.value(1).toInt());
    });
    block("<MONTHLY>", "<ENDMONTHLY>", [&](const QString& line, bool first) {
        if (first)
            out << QStringLiteral("Weekly holidays");
        // Weekday and the six week flags are one character each.
        const QString body = line.mid(1);
        // In "<1,1,0,1,0,0,0>" the weekday is at 0 of body and the flag of week n at 2 * n, so
        // weeks 1 and 3 are set and the line ends in "1,3,weeks". A flag past the end of a short
        // line counts as not set.
        QString text = QStringLiteral(" %1's - ").arg(WeekdayName(body.left(1).toInt()));
        for (int week = 1; week <= 6; ++week)
            if (body.mid(2 * week, 1) == QLatin1String("1"))
                text += QString::number(week) + QLatin1Char(',');
        out << text + QStringLiteral("weeks");
    });
    block("<OTHER>", "<ENDOTHER>", [&](const QString& line, bool first) {
        if (first)
            out << QStringLiteral("Other Holidays");
        const QStringList f = fields(line, 4);
        out << QStringLiteral(" %1, %2, %3")
                   .arg(MonthName(f.value(0).toInt()))
                   .arg(f.value(1).toInt())
                   .arg(f.value(2).toInt());
    });
    return out;
}

} // namespace dravik::wizard
