/*
 * Builds the text of an exported resource file and takes such a text apart again for import.
 * read() splits it into a resource part and a cost part and lists what the viewer may bring in,
 * idOfItem() turns a list item back into an id, and import() parses both parts and files the
 * chosen ids in the book. Nothing is kept between the calls, so the caller carries the parts and
 * ids from one to the next.
 */
#include "resources/resource_file.h"

#include "core/text/resource_text.h"
#include "core/session.h"
#include "core/text/tagged_text.h"

namespace dravik {

const QString ResourceFile::kFilter = QStringLiteral("Tembrel resource Files(*.prs)");
const QString ResourceFile::kNotFoundMessage
    = QStringLiteral("Tembrel Resources were not found in this file, try another file");
const QString ResourceFile::kCorruptedMessage
    = QStringLiteral("No Resources were found in this file, the file may have been corrupted");
const QString ResourceFile::kNothingChosenMessage
    = QStringLiteral("You have not selected any resources to import, you can select a resource by setting the check "
                     "box next to it.");
const QString ResourceFile::kSaveFirstQuestion
    = QStringLiteral("Do you want to save the current resource sheet before exporting?\n(Only the last saved resource "
                     "sheet will be exported)\nClick 'Yes' to save and continue exporting, 'No' to continue without "
                     "saving and 'Cancel' to stop exporting");

namespace {

const QString kEndTag = QStringLiteral("<RE-SOURCE_END>");
const QString kCostTag = QStringLiteral("<RESOURCE_COST>");

} // namespace

QString ResourceFile::text(const QString& resourceText, const QString& costText)
{
    return resourceText + QStringLiteral("\n\n") + costText;
}

ResourceFile::Contents ResourceFile::read(const QString& text, int viewerRole)
{
    Contents contents;
    const qsizetype end = text.indexOf(kEndTag);
    if (end < 0) {
        contents.fault = Contents::Fault::NoResources;
        return contents;
    }
    // One character after the tag is kept with it; when the tag ends the text, left() simply
    // returns the whole text.
    const QString resourcePart = text.left(end + kEndTag.size() + 1);
    const qsizetype cost = text.indexOf(kCostTag);
    const QString costPart = cost >= 0 ? text.mid(cost) : QString();

    const QStringList lines = TaggedText::lines(resourcePart);
    int read = 0;
    if (!lines.isEmpty() && lines.first().compare(u"<RE-SOURCE>", Qt::CaseInsensitive) == 0) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (line.compare(kEndTag, Qt::CaseInsensitive) == 0)
                break;
            if (line.size() < 4)
                continue;
            // Three leading characters and one trailing one are dropped: a line of 20 characters
            // leaves the 16 from index 3 to 18. value() gives an empty text for a missing field.
            const QStringList fields = line.mid(3, line.size() - 4).split(u',');
            const QString id = fields.value(0), name = fields.value(1), type = fields.value(2);
            // Counted before the role checks, so a file whose resources are all barred to this
            // viewer gives an empty list without a fault, not NoLines.
            ++read;
            if (viewerRole == Session::kProjectManager && type == u"Project Manager")
                continue;
            if (viewerRole == Session::kProjectLeader && (type == u"Project Manager" || type == u"Project Leader"))
                continue;
            contents.items.append(id + QStringLiteral(" (") + name + QStringLiteral(")-") + type);
        }
    }
    if (read == 0) {
        contents.fault = Contents::Fault::NoLines;
        contents.items.clear();
        return contents;
    }
    contents.resourcePart = resourcePart;
    contents.costPart = costPart;
    return contents;
}

QString ResourceFile::idOfItem(const QString& item)
{
    // "R1 (Ann)-Engineer" gives "R1 " here and "R1" after the loop. Without a bracket indexOf() is
    // -1, and left(-1) keeps the whole item.
    QString id = item.left(item.indexOf(u'('));
    while (id.endsWith(u' '))
        id.chop(1);
    return id;
}

QStringList ResourceFile::import(
    ResourceBook& book, const QString& resourcePart, const QString& costPart, const QStringList& chosenIds)
{
    const QList<CResourceRecord> parsed = ParseResourceText(resourcePart);
    QList<ResourceCostTable> tables = ParseResourceCostText(costPart);
    QStringList duplicates;
    int row = book.takeEmptyRow();
    for (const QString& id : chosenIds) {
        if (book.recordIndex(id) >= 0) {
            duplicates.append(id);
            continue;
        }
        auto found = std::find_if(parsed.begin(), parsed.end(), [&id](const CResourceRecord& r) { return r.id == id; });
        // An id the resource part does not hold is passed over and is not among the ids handed
        // back.
        if (found == parsed.end())
            continue;
        CResourceRecord record = *found;
        book.rows[row]
            = ResourceRow{ record.id, record.name, record.type, record.availability, record.cost, record.email };
        // A varying cost needs its table. Without one the flag is cleared, so the record does not
        // refer to a table the book lacks.
        if (record.costVaries) {
            auto table = std::find_if(
                tables.begin(), tables.end(), [&id](const ResourceCostTable& t) { return t.resourceId == id; });
            if (table != tables.end())
                book.costTables.prepend(*table);
            else
                record.costVaries = false;
        }
        book.records.prepend(record);
        // The blank row goes in below the one just filled and is the next target: after row 2 is
        // filled, a blank lands at 3 and takes the next resource. Rows further down move on
        // instead of being overwritten.
        book.rows.insert(row + 1, ResourceRow());
        ++row;
    }
    return duplicates;
}

QString ResourceFile::duplicatesMessage(const QStringList& ids)
{
    return QStringLiteral("Could not import resources '") + ids.join(QStringLiteral(", "))
        + QStringLiteral("', The resources are already in this project");
}

} // namespace dravik
