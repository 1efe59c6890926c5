/*
 * Builds the book of rows the resource window works on, from the server's resource record or, when
 * that yields no records, from the project's user list. fromServer reads the record and picks one
 * of the two builders; the user path also appends the rows parsed from the older block of the same
 * text. Every path ends by adding the spare rows, and a path that found its data first copies the
 * rows as read.
 */
#include "resources/resource_loading.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/text/tagged_text.h"
#include "resources/resource_rules.h"

namespace dravik {

ResourceBook ResourceLoading::fromResourceList(
    const QList<CResourceRecord>& records, const QList<ResourceCostTable>& costs)
{
    ResourceBook book;
    book.records = records;
    book.costTables = costs;
    for (const CResourceRecord& r : records) {
        book.rows.append(ResourceRow{ r.id, r.name, r.type, r.availability, r.cost, r.email });
        book.savedIds.append(r.id);
    }
    // Copied before the spare rows go in, so that readRows holds just what was read.
    book.readRows = book.rows;
    book.keepSpareRows();
    return book;
}

ResourceBook ResourceLoading::fromUsers(
    const std::optional<QList<UserRecord>>& users, const std::optional<QString>& recordText, int viewerRole)
{
    ResourceBook book;
    if (!users) {
        book.numbered = false;
        book.keepSpareRows();
        return book;
    }
    for (const UserRecord& user : *users) {
        // A user left out here gets no saved id either, so a later save does not take the missing
        // row for a deletion.
        if (user.userId.startsWith(u'*') || !ResourceRules::showsUserStatus(viewerRole, user.status))
            continue;
        ResourceRow row;
        row.id = user.userId;
        row.name = user.realName;
        row.type = ResourceRules::typeOfStatus(user.status);
        row.email = user.eMail;
        book.rows.append(row);
        book.savedIds.append(row.id);
    }
    if (recordText) {
        for (const ResourceRow& row : olderResourceBlock(*recordText)) {
            book.rows.append(row);
            book.savedIds.append(row.id);
        }
    }
    book.readRows = book.rows;
    book.keepSpareRows();
    return book;
}

ResourceBook ResourceLoading::fromServer(int viewerRole)
{
    const RecordRead<ReservedTexts> read = ReservedRecordIo::readTexts(kResourceRecord);
    if (!read) {
        ResourceBook book;
        book.readFailure = read.reason();
        book.keepSpareRows();
        return book;
    }
    const QList<ResourceCostTable> costs = ParseResourceCostText(read->res);
    const QList<CResourceRecord> records = ParseResourceText(read->rep);
    ResourceBook book;
    if (!records.isEmpty()) {
        book = fromResourceList(records, costs);
    } else {
        QList<UserRecord> users;
        int count = 0;
        std::optional<QList<UserRecord>> listed;
        // A failed call or a negative count leaves the list nullopt, which fromUsers tells apart
        // from a project without users.
        if (CServerCall().ListUsers(users, count) && count >= 0)
            listed = users;
        book = fromUsers(listed, read->rep, viewerRole);
        book.costTables = costs;
    }
    // Set last because the builder's result replaces the whole book; the save hands both texts to
    // writeResources along with the new ones.
    book.readResourceText = read->rep;
    book.readCostText = read->res;
    return book;
}

QList<ResourceRow> ResourceLoading::olderResourceBlock(const QString& text)
{
    QList<ResourceRow> rows;
    const QStringList lines = TaggedText::lines(text);
    if (lines.isEmpty() || lines.first().compare(u"<RESOURCE>", Qt::CaseInsensitive) != 0)
        return rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.compare(u"<RESOURCE_END>", Qt::CaseInsensitive) == 0)
            break;
        if (line.size() < 2)
            continue;
        // Without its first and last character a line may read "Owner,Ann,a1,x,y": type "Owner",
        // name "Ann", id "a1", e-mail "x,y". With fewer than three parts value() gives an empty
        // id, and the line is skipped below.
        const QString body = line.mid(1, line.size() - 2);
        const QStringList parts = body.split(u',');
        ResourceRow row;
        row.type = parts.value(0);
        row.name = parts.value(1);
        row.id = parts.value(2);
        row.email = parts.size() > 3 ? parts.mid(3).join(u',') : QString();
        if (!row.id.isEmpty())
            rows.append(row);
    }
    return rows;
}

} // namespace dravik
