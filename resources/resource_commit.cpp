/*
 * Saves the resource list in two parts: the server accounts of the people in it, then the list and
 * cost texts of the project. Run() first checks rights and texts, compares the grid with the
 * server's users to sort accounts into additions, changes and removals, and asks before removing.
 * Only then does it write, additions first, and the two texts last. Failed additions or removals
 * end the save before the texts are written, while a failed change does not.
 */
#include "resources/resource_commit.h"

#include "core/prompt.h"
#include "core/resource_text.h"
#include "core/server_error.h"
#include "core/initial_password.h"
#include "resources/resource_rules.h"
#include "resources/resource_server.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

// %1 takes the ids of the accounts, one on each line.
const QString ResourceCommit::kRemovalQuestion
    = QStringLiteral("The resources of these user accounts were deleted from the resource list:\n%1\n\n"
                     "Do you want to remove the accounts from the project?\n"
                     "Click 'Yes' to remove them, 'No' to keep them and save the rest, 'Cancel' to stop saving");

namespace {

constexpr int kServerOk = ombrix::kServerOk;
constexpr int kProjectLocked = ombrix::kProjectLocked;

void Inform(const QString& text)
{
    showMessage(text, PromptIcon::Information);
}

// These codes get a message about the server as a whole; other failures name the resource and the
// server's text for the code.
bool IsConnectionCode(int code)
{
    return code >= -5 && code <= -2;
}

bool ContainsCaseBlind(const QStringList& list, const QString& id)
{
    return list.contains(id, Qt::CaseInsensitive);
}

// Ids are matched without regard to case, and user ids that start with '*' are passed over. The
// pointer leads into the given list, so that list must outlive it unchanged.
const UserRecord* FindUser(const QList<UserRecord>& users, const QString& id)
{
    for (const UserRecord& u : users)
        if (!u.userId.startsWith(u'*') && u.userId.compare(id, Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

// Wraps the optional progress window: with a null pointer its calls do nothing. Finish() closes
// the window once however often it is called, and the destructor does so on every way out of
// Run().
class Progress {
public:
    explicit Progress(ResourceSaveProgress* p)
        : m_p(p)
    {
    }
    ~Progress() { Finish(); }
    void Start(int range)
    {
        if (m_p) {
            m_p->Start(range, QStringLiteral("Saving Resource list"),
                QStringLiteral("Please wait while the resources are saved"), QStringLiteral("Analyzing resource list"));
            m_open = true;
        }
    }
    void Restart(int range)
    {
        if (m_p)
            m_p->Restart(range, QStringLiteral("Saving resource list"));
    }
    void Step()
    {
        if (m_p)
            m_p->Step();
    }
    // Before a message box, so that the box is not hidden behind the window.
    void Finish()
    {
        if (m_p && m_open)
            m_p->Finish();
        m_open = false;
    }

private:
    ResourceSaveProgress* m_p;
    bool m_open = false;
};

} // namespace

ResourceCommit::ResourceCommit(ResourceServer& server, ResourceSaveProgress* progress)
    : m_server(server)
    , m_progress(progress)
{
}

// The visible texts come from the rows, but the sharable and cost-varies flags are not in the grid
// and are fetched from the book's record with the same id. A row without a record keeps the record
// type's default flags.
QString ResourceCommit::ResourceText(const QList<ResourceRow>& rowsLastFirst, const ResourceBook& book)
{
    QList<CResourceRecord> lines;
    for (const ResourceRow& row : rowsLastFirst) {
        CResourceRecord line{ row.id, row.name, row.type, row.availability, row.cost, row.email };
        if (const int r = book.recordIndex(row.id); r >= 0) {
            const CResourceRecord& record = book.records[r];
            line.sharable = record.sharable;
            line.costVaries = record.costVaries;
            // A table without periods says the cost no longer varies.
            if (const int t = book.costTableIndex(row.id); t >= 0 && book.costTables[t].periods.isEmpty())
                line.costVaries = false;
        }
        lines.append(line);
    }
    return FormatResourceText(lines);
}

// Steps run in a fixed order: nothing on the server is changed until the checks are passed and the
// removal question is answered, so Refused, UsersUnread and Cancelled leave both server and book
// as they were.
ResourceCommit::Outcome ResourceCommit::Run(ResourceBook& book, const Context& context)
{
    m_ratesStale = false;
    if (!ResourceRules::MayChangeResources(context.project, context.role, context.rights)) {
        Inform(QStringLiteral("You are not allowed to change the resources of this project"));
        return Outcome::Refused;
    }
    // The whole book is checked before the first server call, since a separator inside one text
    // would shift the fields of the stored list. Rows without an id or a type are not saved, so
    // their texts do not matter.
    for (const ResourceRow& row : book.rows) {
        if (row.id.isEmpty() || row.type.isEmpty())
            continue;
        for (int c = 0; c < ResourceRow::kColumnCount; ++c) {
            if (ResourceRules::HoldsSeparator(row.text(c))) {
                Inform(QStringLiteral("The resource '%1' holds a comma, a '>' or a line break in its details, "
                                      "which the resource list cannot store; please correct it and save again")
                           .arg(row.id.simplified()));
                return Outcome::Refused;
            }
        }
    }

    QList<UserRecord> users;
    const int count = m_server.ListUsers(users);
    // A negative count is an error code. Without the user list every person would look like a new
    // account, so the save stops here.
    if (count < 0) {
        Inform(QStringLiteral("Could not get user details from server '%1', error returned is '%2'")
                   .arg(m_server.Host())
                   .arg(count));
        return Outcome::UsersUnread;
    }

    // What the grid holds: its lines from the last row to the first, and the accounts of its people.
    QList<ResourceRow> lines;
    QStringList savedIds, personIds, gridIds;
    QList<AccountEntry> additions, changes;
    // gridIds also takes rows that have an id but no type. Such a row is not saved, yet it still
    // counts as present, so its account is not offered for removal.
    for (const ResourceRow& row : book.rows) {
        if (!row.id.isEmpty())
            gridIds.append(row.id);
        if (row.id.isEmpty() || row.type.isEmpty())
            continue;
        savedIds.append(row.id);
        // Prepending turns the order round: rows A, B, C give the lines C, B, A, the order
        // ResourceText() expects.
        lines.prepend(row);
        const int status = ResourceRules::StatusOfType(row.type);
        // Status 0 marks a type that has no account, so the row is stored in the list only.
        if (status == 0)
            continue;
        personIds.append(row.id);
        const AccountEntry entry{ row.id, row.name, status, row.email };
        if (const UserRecord* user = FindUser(users, row.id)) {
            // The id is found without regard to case, but a difference in status, e-mail or name,
            // even of case alone, makes a change.
            if (user->status != status || user->eMail != row.email || user->realName != row.name)
                changes.prepend(entry);
        } else {
            additions.prepend(entry);
        }
    }

    // Accounts go only with the rows the user deleted: a stored id no row holds any more, of a person
    // the viewer was shown, and never the user's own.
    QStringList removals;
    for (const UserRecord& user : users) {
        if (user.userId.startsWith(u'*') || user.userId.compare(context.userId, Qt::CaseInsensitive) == 0)
            continue;
        if (ResourceRules::StatusOfType(ResourceRules::TypeOfStatus(user.status)) == 0
            || !ResourceRules::ShowsUserStatus(context.role, user.status))
            continue;
        // With the saved ids "ann" and "bob" and a grid that holds only "Ann", bob is up for
        // removal and ann is not. An account that was never in the saved list is left alone.
        if (ContainsCaseBlind(book.savedIds, user.userId) && !ContainsCaseBlind(gridIds, user.userId))
            removals.prepend(user.userId);
    }
    if (!removals.isEmpty()) {
        const PromptAnswer answer = prompt().message(
            QString(), kRemovalQuestion.arg(removals.join(u'\n')), PromptButtons::YesNoCancel, PromptIcon::Question,
            PromptAnswer::No);
        if (answer == PromptAnswer::Cancel)
            return Outcome::Cancelled;
        // Any answer but Yes or Cancel keeps the accounts and goes on with the save.
        if (answer != PromptAnswer::Yes)
            removals.clear();
    }

    Progress progress(m_progress);
    progress.Start(int(book.rows.size() + users.size()));
    progress.Restart(int(lines.size() + removals.size() + changes.size() + additions.size() + 2));
    // From here on the accounts or the list on the server may change, so the flag is set before
    // the first write rather than after the last.
    m_ratesStale = true;

    // Ways out after this point that go through finish() also make the ids just gathered the
    // book's saved ones, which isSaved() and the next removal check go by.
    const auto finish = [&](Outcome outcome) {
        progress.Finish();
        book.savedIds = savedIds;
        return outcome;
    };

    // Additions come first because they can be undone: when one fails, no account has been removed
    // or changed yet.
    for (AccountEntry& add : additions) {
        const QString id = add.id.toLower();
        const int result = m_server.AddUser(id, add.name, add.status, add.email, MakeInitialPassword());
        progress.Step();
        if (result == kServerOk) {
            add.done = true;
            continue;
        }
        // The progress window closes before the box opens; Finish() may be called again by
        // finish() without harm.
        progress.Finish();
        if (IsConnectionCode(result))
            Inform(QStringLiteral("Could not save resources due to error ( %1 ), please check the Quorvex server "
                                  "and try again")
                       .arg(result));
        else
            Inform(QStringLiteral("Could not save resource '%1',\n%2").arg(id, CServerError::message(result)));
        // Accounts already made in this run are deleted again. The ids of all additions, made or
        // not, leave savedIds, so isSaved() is false for them and the sheet still lets the user
        // edit their ids.
        for (const AccountEntry& a : additions) {
            if (a.done)
                m_server.DeleteUser(a.id.toLower());
            savedIds.removeIf([&a](const QString& s) { return s.compare(a.id, Qt::CaseInsensitive) == 0; });
        }
        return finish(Outcome::AdditionFailed);
    }

    // A failed removal ends the save at once; additions and removals done before it stay, and the
    // list is not written.
    for (const QString& id : removals) {
        const int result = m_server.DeleteUser(id);
        progress.Step();
        if (result == kServerOk)
            continue;
        progress.Finish();
        if (IsConnectionCode(result))
            Inform(QStringLiteral("Could not save resources due to error ( %1 ), please check the Quorvex server "
                                  "and try again")
                       .arg(result));
        else
            Inform(QStringLiteral("Could not save resource '%1',\n%2").arg(id, CServerError::message(result)));
        return finish(Outcome::RemovalFailed);
    }

    for (AccountEntry& change : changes) {
        const int result = m_server.ModifyUser(change.id, change.name, change.status, change.email);
        progress.Step();
        if (result == kServerOk) {
            change.done = true;
            continue;
        }
        progress.Finish();
        if (IsConnectionCode(result))
            Inform(QStringLiteral("Could not modify resource details due to error ( %1 ), please check the Quorvex "
                                  "server and try again")
                       .arg(result));
        else
            Inform(QStringLiteral("Could not modify resource '%1',\n%2").arg(change.id, CServerError::message(result)));
        // The lines say what the server holds for every change not made.
        for (const AccountEntry& c : changes) {
            if (c.done)
                continue;
            const UserRecord* user = FindUser(users, c.id);
            if (!user)
                continue;
            for (ResourceRow& line : lines) {
                // An exact compare is enough here, since c.id was copied from the same grid row as
                // the line.
                if (line.id == c.id) {
                    line.type = ResourceRules::PersonTypeOfStatus(user->status);
                    line.email = user->eMail;
                }
            }
        }
        // This leaves only the loop over the changes. The list is still written below, with the
        // corrected lines.
        break;
    }

    const QString resourceText = ResourceText(lines, book);
    for (qsizetype i = 0; i < lines.size(); ++i)
        progress.Step();
    const QString costText = FormatResourceCostText(book.costTables);
    // An empty result means that no write took place, while a number is the server's own answer.
    // The empty case returns without finish(), so book.savedIds keeps its former value.
    const std::optional<int> written = m_server.WriteResources(resourceText, costText);
    progress.Step();
    if (!written) {
        // No client object: as if the save had not run, beyond the accounts already changed.
        progress.Finish();
        m_ratesStale = false;
        return Outcome::NotWritten;
    }
    if (*written == kServerOk)
        return finish(Outcome::Saved);
    progress.Finish();
    // A locked project has its own notice from the server object; other codes are shown as text.
    if (*written == kProjectLocked)
        m_server.ShowProjectLocked();
    else
        Inform(QStringLiteral("Could not save the resource list of the project,\n%1")
                   .arg(CServerError::message(*written)));
    return finish(Outcome::NotWritten);
}

} // namespace dravik
