#pragma once

#include "core/text/resource_text.h"
#include "core/server/server_records.h"
#include "resources/resource_book.h"

#include <QList>
#include <QString>

#include <optional>

namespace dravik {

// The two ways the resource window fills its grid. A project with a stored resource list shows it
// as stored; a project without one starts from its server users, as many as the viewer may see,
// followed by the resources of the older resource block of the record when it has one.
class ResourceLoading {
public:
    // The records in the order the reader returns them, each row's id a saved id.
    static ResourceBook fromResourceList(const QList<CResourceRecord>& records, const QList<ResourceCostTable>& costs);

    // users: nullopt when the list could not be read (the grid then stays empty and unnumbered).
    // recordText: the rep text of record 100002 as read again, nullopt when that read failed.
    static ResourceBook fromUsers(
        const std::optional<QList<UserRecord>>& users, const std::optional<QString>& recordText, int viewerRole);

    // Reads record 100002 and, when it holds no resources, the project's users: what the window
    // shows when it opens. A record that could not be read gives a book without rows that says why.
    static ResourceBook fromServer(int viewerRole);

    // The rows of the older "<RESOURCE>" block: type, name, id and the e-mail, which runs to the
    // line's end.
    static QList<ResourceRow> olderResourceBlock(const QString& text);
};

} // namespace dravik
