#pragma once

#include "core/text/user_rights_text.h"
#include "resources/resource_book.h"

#include <QString>
#include <QStringList>

namespace dravik {

class ResourceSaveProgress;
class ResourceServer;

// The resource window's save: works out from the grid which server accounts of people to add,
// change and remove, asks before any removal, makes the changes in that order, and stores the
// resource and cost texts of record 100002. Only rows the user deleted since the last load or save
// lose their accounts; the logged-in user, users the viewer is not shown and reviewers and owners
// keep theirs whatever the grid holds. An account is changed only in the type or e-mail the user
// edited in its row since the read, and keeps the full name the server holds for it.
class ResourceSave {
public:
    enum class Outcome {
        Saved, // the texts are stored
        Refused, // not allowed, or a text the stored list can't hold; nothing was done
        UsersUnread, // the server's users could not be listed; nothing was done
        Cancelled, // the user kept the accounts, or went back to edit texts; nothing was done
        AdditionFailed, // the additions were taken back; nothing else was done
        RemovalFailed, // the additions stand, the changes and texts were not made
        NotWritten, // the accounts were brought in step, the texts were not stored
    };

    struct Context {
        QString project;
        QString userId; // the logged-in user, whose account is never removed
        int role = 0;
        UserRights rights{};
    };

    explicit ResourceSave(ResourceServer& server, ResourceSaveProgress* progress = nullptr);

    // Saves the book. Unless nothing was done, the book's saved ids become the ids of the rows read
    // (without additions taken back). The plan's resource rates are stale after every run that got
    // as far as the server's accounts (ratesStale()).
    Outcome run(ResourceBook& book, const Context& context);
    bool ratesStale() const { return m_ratesStale; }

    // The texts a run stores, for a book whose rows are all written as they stand.
    static QString ResourceText(const QList<ResourceRow>& rowsLastFirst, const ResourceBook& book);

    static const QString kRemovalQuestion;

private:
    ResourceServer& m_server;
    ResourceSaveProgress* m_progress;
    bool m_ratesStale = false;
};

} // namespace dravik
