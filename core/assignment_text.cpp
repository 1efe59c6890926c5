/*
 * Turns a list of resource assignments into a tagged text block and back, one comma-separated line
 * per entry between an opening and a closing tag. Ids are not escaped, so parsing takes the number
 * from the left and the other fields from the right, which keeps an id with commas in it intact.
 */
#include "core/assignment_text.h"

#include "core/tagged_text.h"

namespace dravik {

namespace {

const QString kOpen = QStringLiteral("<RES>");
const QString kEnd = QStringLiteral("<RES_END>");

} // namespace

QString FormatAssignmentText(const QList<AssignmentEntry>& entries)
{
    QString text = kOpen + u'\n';
    for (const AssignmentEntry& e : entries) {
        text += QString::number(e.reportNo) + u',' + e.resourceId + u',' + QString::number(e.units) + u','
            + TaggedText::money(e.amount) + u',' + TaggedText::flag(e.owner) + u'\n';
    }
    return text + kEnd + u'\n';
}

// A text that does not start with the opening tag gives an empty list. Parsing ends at the closing
// tag or at the first line with nothing before its first comma, and keeps the entries read so far.
QList<AssignmentEntry> ParseAssignmentText(const QString& text)
{
    QList<AssignmentEntry> entries;
    const QStringList lines = TaggedText::lines(text);
    if (lines.isEmpty() || lines.first().compare(kOpen, Qt::CaseInsensitive) != 0)
        return entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].compare(kEnd, Qt::CaseInsensitive) == 0)
            break;
        // Without the comma and the owner letter.
        const QString line = lines[i].left(lines[i].size() - 2);
        const qsizetype firstComma = line.indexOf(u',');
        if (firstComma <= 0)
            break;
        AssignmentEntry e;
        e.reportNo = TaggedText::toInt(QStringView(line).left(firstComma));
        const QString rest = line.mid(firstComma + 1);
        const qsizetype idEnd = rest.indexOf(u',');
        if (idEnd > 0) {
            // For the line "5,A,B,2,10,Y" rest is "A,B,2,10": amountStart is 6 and unitsStart 4,
            // so the id is "A,B", the units "2" and the amount "10".
            const qsizetype amountStart = rest.lastIndexOf(u',') + 1;
            const qsizetype unitsStart = rest.lastIndexOf(u',', amountStart - 2) + 1;
            if (amountStart - 1 > idEnd) {
                // Units and amount are the last two fields, so the id is taken whole.
                e.resourceId = rest.left(unitsStart - 1);
                e.units = TaggedText::toInt(QStringView(rest).mid(unitsStart, amountStart - 1 - unitsStart));
                e.amount = TaggedText::toDouble(QStringView(rest).mid(amountStart));
            } else {
                // A single comma in rest leaves no room for both numbers, so units and amount keep
                // their defaults.
                e.resourceId = rest.left(idEnd);
            }
        }
        // Prepending returns the entries in the reverse of their line order.
        entries.prepend(e);
    }
    return entries;
}

} // namespace dravik
