#include "core/text/resource_text.h"

#include "core/text/tagged_text.h"

#include <algorithm>

namespace dravik {

namespace {

const QString kResourceOpen = QStringLiteral("<RE-SOURCE>");
const QString kResourceEnd = QStringLiteral("<RE-SOURCE_END>");
const QString kCostOpen = QStringLiteral("<RESOURCE_COST>");
const QString kCostEnd = QStringLiteral("<RESOURCE_COST_END>");
const QString kBlockOpen = QStringLiteral("<res_name>");
const QString kBlockEnd = QStringLiteral("<res_name_end>");

bool sameTag(const QString& line, const QString& tag)
{
    return line.compare(tag, Qt::CaseInsensitive) == 0;
}

// The resource lines of a resource list text, in text order; empty without the opening tag. The
// walk ends at the end tag, at the end of the text, or at a line that is no item line.
QStringList resourceLines(const QString& text)
{
    const QStringList lines = TaggedText::lines(text);
    QStringList items;
    if (lines.isEmpty() || !sameTag(lines.first(), kResourceOpen))
        return items;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (sameTag(lines[i], kResourceEnd) || !TaggedText::isItemLine(lines[i]))
            break;
        items.append(lines[i]);
    }
    return items;
}

// A resource line without "<", the kind letter, its comma and the closing ">".
QString resourceFields(const QString& line)
{
    return line.size() > 4 ? line.mid(3, line.size() - 4) : QString();
}

} // namespace

bool isPersonResourceType(const QString& type)
{
    return type == u"Team Member" || type == u"Project Manager" || type == u"Project Leader";
}

std::optional<TextFault> resourceFieldFault(const QString& field, const QString& value)
{
    return TaggedText::findReserved(
        field, value, { QStringLiteral(","), QStringLiteral(">"), QStringLiteral("\n"), QStringLiteral("\r") });
}

QList<CResourceRecord> ParseResourceText(const QString& text)
{
    QList<CResourceRecord> resources;
    for (const QString& line : resourceLines(text)) {
        TaggedText::Fields fields(resourceFields(line));
        CResourceRecord r;
        r.id = fields.next();
        r.name = fields.next();
        r.type = fields.next();
        r.availability = fields.next();
        r.cost = fields.next();
        r.sharable = TaggedText::isFlag(fields.next());
        r.costVaries = TaggedText::isFlag(fields.next());
        r.email = fields.rest();
        resources.prepend(r);
    }
    return resources;
}

QString formatResourceText(const QList<CResourceRecord>& resources)
{
    QString text = kResourceOpen + u'\n';
    for (const CResourceRecord& r : resources) {
        text += u'<';
        text += isPersonResourceType(r.type) ? u'h' : u'o';
        const QStringList fields{ r.id, r.name, r.type, r.availability, r.cost, TaggedText::flag(r.sharable),
            TaggedText::flag(r.costVaries), r.email };
        text += u',' + fields.join(u',') + QStringLiteral(">\n");
    }
    return text + kResourceEnd + u'\n';
}

QList<MaterialResourceEntry> parseMaterialResources(const QString& text)
{
    QList<MaterialResourceEntry> materials;
    for (const QString& line : resourceLines(text)) {
        if (line[1] != u'o')
            continue;
        TaggedText::Fields fields(resourceFields(line));
        MaterialResourceEntry m;
        m.id = fields.next();
        m.name = fields.next();
        m.type = fields.next();
        fields.next(); // availability
        fields.next(); // cost
        m.rest = fields.rest();
        materials.prepend(m);
    }
    return materials;
}

QList<ResourceCostTable> ParseResourceCostText(const QString& text)
{
    QList<ResourceCostTable> tables;
    const QStringList lines = TaggedText::lines(text);
    if (lines.isEmpty() || !sameTag(lines.first(), kCostOpen))
        return tables;
    qsizetype i = 1;
    while (i < lines.size() && !sameTag(lines[i], kCostEnd)) {
        if (!sameTag(lines[i++], kBlockOpen))
            continue; // anything outside a block is skipped
        if (i >= lines.size())
            break;
        ResourceCostTable table;
        table.resourceId = lines[i++];
        bool damaged = false;
        for (; i < lines.size() && !sameTag(lines[i], kBlockEnd); ++i) {
            if (sameTag(lines[i], kCostEnd) || !TaggedText::isItemLine(lines[i])) {
                damaged = true;
                break;
            }
            TaggedText::Fields fields(TaggedText::itemBody(lines[i]));
            RatePeriod p;
            p.from = TaggedText::fromDateSeconds(fields.next());
            p.to = TaggedText::fromDateSeconds(fields.next());
            p.rate = TaggedText::toDouble(fields.rest());
            table.periods.prepend(p);
        }
        // A block without periods says nothing about the resource's cost.
        if (!table.periods.isEmpty())
            tables.prepend(table);
        if (damaged)
            break;
        ++i; // past "<res_name_end>"
    }
    return tables;
}

QString formatResourceCostText(const QList<ResourceCostTable>& tables)
{
    QString text = kCostOpen + u'\n';
    // The reader hands blocks and periods back last first: going through them backwards puts an
    // untouched text back as it was read, and a block added since (at the head) at the end.
    for (auto table = tables.crbegin(); table != tables.crend(); ++table) {
        if (table->periods.isEmpty())
            continue;
        // Newest period first, so that the reader gives them back in the order of their dates.
        QList<RatePeriod> periods(table->periods.crbegin(), table->periods.crend());
        std::stable_sort(
            periods.begin(), periods.end(), [](const RatePeriod& a, const RatePeriod& b) { return a.from > b.from; });
        text += kBlockOpen + u'\n' + table->resourceId + u'\n';
        for (const RatePeriod& p : periods) {
            text += u'<' + TaggedText::dateSeconds(p.from) + u',' + TaggedText::dateSeconds(p.to) + u','
                + TaggedText::money(p.rate) + QStringLiteral(">\n");
        }
        text += kBlockEnd + u'\n';
    }
    return text + kCostEnd + u'\n';
}

QList<ResourceRateRecord> buildResourceRates(const QString& resourceText, const QString& costText)
{
    QList<ResourceCostTable> tables = ParseResourceCostText(costText);
    QList<ResourceRateRecord> rates;
    for (const QString& line : resourceLines(resourceText)) {
        TaggedText::Fields fields(resourceFields(line));
        ResourceRateRecord r;
        r.id = fields.next();
        fields.next(); // name
        // The kind comes from the type, not from the line's own letter.
        r.kind = isPersonResourceType(fields.next()) ? 'h' : 'o';
        r.availability = fields.next();
        r.cost = fields.next();
        r.sharable = TaggedText::isFlag(fields.next());
        r.costVaries = TaggedText::isFlag(fields.next());
        if (r.costVaries) {
            r.costVaries = false;
            for (ResourceCostTable& table : tables) {
                if (table.resourceId != r.id)
                    continue;
                if (!table.periods.isEmpty()) {
                    r.periods = std::move(table.periods);
                    table.periods.clear();
                    r.costVaries = true;
                }
                break;
            }
        }
        rates.prepend(r);
    }
    return rates;
}

bool IsResourceInUse(const QString& assignmentText, const QString& resourceId, const QStringList& taskOwners)
{
    const QString id = resourceId.trimmed();
    if (id.isEmpty())
        return false;
    // The resource id is the second of an assignment line's five fields; everything between the
    // report number and the last three fields is the id, so the units and amount never match it.
    for (const QString& line : TaggedText::lines(assignmentText)) {
        if (line.startsWith(u'<'))
            continue;
        const QStringList fields = line.split(u',');
        if (fields.size() < 5)
            continue;
        if (fields.mid(1, fields.size() - 4).join(u',') == id)
            return true;
    }
    return taskOwners.contains(id);
}

} // namespace dravik
