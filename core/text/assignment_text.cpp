#include "core/text/assignment_text.h"

#include <QStringTokenizer>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/text/tagged_text.h"

namespace dravik {

namespace {

const QString kOpen = QStringLiteral("<RES>");
const QString kEnd = QStringLiteral("<RES_END>");

// The resource ids of one text: a plan's handful of resources fill its lines, a hundred thousand of
// them in a large plan, so the entries share one string per id rather than each holding its own. The
// ids are looked for among the first few met; any other gets a string of its own.
class ResourceIds {
public:
    QString of(QStringView id)
    {
        for (const QString& known : m_known)
            if (known == id)
                return known;
        QString made = id.toString();
        if (m_known.size() < kMostShared)
            m_known.push_back(made);
        return made;
    }

private:
    static constexpr std::size_t kMostShared = 32;
    std::vector<QString> m_known;
};

} // namespace

QString formatAssignmentText(const QList<AssignmentEntry>& entries)
{
    QString text = kOpen + u'\n';
    for (const AssignmentEntry& e : entries) {
        text += QString::number(e.reportNo) + u',' + e.resourceId + u',' + QString::number(e.units) + u','
            + TaggedText::money(e.amount) + u',' + TaggedText::flag(e.owner) + u'\n';
    }
    return text + kEnd + u'\n';
}

QList<AssignmentEntry> parseAssignmentText(const QString& text)
{
    QList<AssignmentEntry> entries;
    // Room for a line of every assignment of a large plan at once, not grown a hundred thousand times.
    entries.reserve(text.count(u'\n'));
    ResourceIds ids;
    // Read line by line in place: the text holds a line for every assignment of the plan. An empty
    // line ends the entries as a line without its fields does, so the text's last newline needs no
    // care of its own.
    bool first = true;
    for (QStringView whole : QStringTokenizer(text, u'\n')) {
        // A text that went through an editor or a mail may end its lines in CR LF.
        while (whole.endsWith(u'\r'))
            whole.chop(1);
        if (first) {
            if (whole.compare(kOpen, Qt::CaseInsensitive) != 0)
                return entries;
            first = false;
            continue;
        }
        // Only a line that opens a tag can be the end; the entries' lines are not compared.
        if (whole.startsWith(u'<') && whole.compare(kEnd, Qt::CaseInsensitive) == 0)
            break;
        // Without the comma and the owner letter.
        const QStringView line = whole.chopped(qMin<qsizetype>(2, whole.size()));
        const qsizetype firstComma = line.indexOf(u',');
        if (firstComma <= 0)
            break;
        AssignmentEntry e;
        e.reportNo = TaggedText::toInt(line.left(firstComma));
        // The fields after it by position: resource id, units, amount. A field is taken only when a
        // comma closes the one before it; anything after the amount is not read.
        QStringView rest = line.mid(firstComma + 1);
        const qsizetype idEnd = rest.indexOf(u',');
        if (idEnd >= 0) {
            e.resourceId = ids.of(rest.left(idEnd));
            rest = rest.mid(idEnd + 1);
            const qsizetype unitsEnd = rest.indexOf(u',');
            if (unitsEnd >= 0) {
                e.units = TaggedText::toInt(rest.left(unitsEnd));
                rest = rest.mid(unitsEnd + 1);
                e.amount = TaggedText::toDouble(rest.left(rest.indexOf(u',')));
            }
        }
        entries.append(std::move(e));
    }
    // Last line first.
    std::reverse(entries.begin(), entries.end());
    return entries;
}

} // namespace dravik
