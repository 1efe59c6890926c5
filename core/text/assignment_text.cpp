#include "core/text/assignment_text.h"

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

// The first comma of the line at or after from; -1 when none. A line is a few dozen characters, read
// once each for a hundred thousand lines of a large plan: a plain walk, not a general search.
qsizetype commaFrom(QStringView line, qsizetype from)
{
    const char16_t* chars = line.utf16();
    for (qsizetype i = from; i < line.size(); ++i)
        if (chars[i] == u',')
            return i;
    return -1;
}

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
    ResourceIds ids;
    // Read line by line in place: the text holds a line for every assignment of the plan. An empty
    // line ends the entries as a line without its fields does, so the text's last newline needs no
    // care of its own.
    const QStringView all(text);
    // A large plan's text holds a hundred thousand lines: a list grown line by line would move every
    // entry made so far at each growth.
    entries.reserve(all.count(u'\n'));
    bool first = true;
    for (qsizetype from = 0; from <= all.size();) {
        const qsizetype newline = all.indexOf(u'\n', from);
        const qsizetype lineEnd = newline < 0 ? all.size() : newline;
        QStringView whole = all.sliced(from, lineEnd - from);
        from = lineEnd + 1;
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
        const qsizetype firstComma = commaFrom(line, 0);
        if (firstComma <= 0)
            break;
        AssignmentEntry& e = entries.emplace_back();
        e.reportNo = TaggedText::toInt(line.first(firstComma));
        // The fields after it by position: resource id, units, amount. A field is taken only when a
        // comma closes the one before it; anything after the amount is not read.
        const qsizetype idEnd = commaFrom(line, firstComma + 1);
        if (idEnd >= 0) {
            e.resourceId = ids.of(line.sliced(firstComma + 1, idEnd - firstComma - 1));
            const qsizetype unitsEnd = commaFrom(line, idEnd + 1);
            if (unitsEnd >= 0) {
                e.units = TaggedText::toInt(line.sliced(idEnd + 1, unitsEnd - idEnd - 1));
                const qsizetype amountEnd = commaFrom(line, unitsEnd + 1);
                e.amount = TaggedText::toDouble(
                    line.sliced(unitsEnd + 1, (amountEnd < 0 ? line.size() : amountEnd) - unitsEnd - 1));
            }
        }
    }
    // Last line first.
    std::reverse(entries.begin(), entries.end());
    return entries;
}

} // namespace dravik
