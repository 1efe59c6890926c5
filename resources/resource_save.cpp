#include "resources/resource_save.h"

#include "core/server/record_read.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/text/resource_text.h"
#include "core/server/server_error.h"
#include "core/server/initial_password.h"
#include "resources/resource_rules.h"
#include "resources/resource_server.h"
#include "serverapi/wire/result_codes.h"

#include <optional>

namespace dravik {

const QString ResourceSave::kRemovalQuestion
    = QStringLiteral("The resources of these user accounts were deleted from the resource list:\n%1\n\n"
                     "Do you want to remove the accounts from the project?\n"
                     "Click 'Yes' to remove them, 'No' to keep them and save the rest, 'Cancel' to stop saving");

namespace {

constexpr int kServerOk = ombrix::kServerOk;
constexpr int kProjectLocked = ombrix::kProjectLocked;
constexpr int kSaveStopped = ombrix::kSaveStopped;

void inform(const QString& text)
{
    showMessage(text, PromptIcon::Information);
}

bool isConnectionCode(int code)
{
    return code >= -5 && code <= -2;
}

bool containsCaseBlind(const QStringList& list, const QString& id)
{
    return list.contains(id, Qt::CaseInsensitive);
}

const UserRecord* findUser(const QList<UserRecord>& users, const QString& id)
{
    for (const UserRecord& u : users)
        if (!u.userId.startsWith(u'*') && u.userId.compare(id, Qt::CaseInsensitive) == 0)
            return &u;
    return nullptr;
}

class Progress {
public:
    explicit Progress(ResourceSaveProgress* p)
        : m_p(p)
    {
    }
    ~Progress() { finish(); }
    void start(int range)
    {
        if (m_p) {
            m_p->start(range, QStringLiteral("Saving Resource list"),
                QStringLiteral("Please wait while the resources are saved"), QStringLiteral("Analyzing resource list"));
            m_open = true;
        }
    }
    void restart(int range)
    {
        if (m_p)
            m_p->restart(range, QStringLiteral("Saving resource list"));
    }
    void step()
    {
        if (m_p)
            m_p->step();
    }
    // Before a message box, so that the box is not hidden behind the window.
    void finish()
    {
        if (m_p && m_open)
            m_p->finish();
        m_open = false;
    }

private:
    ResourceSaveProgress* m_p;
    bool m_open = false;
};

// The resource's name lives in the resource text, not in the account: a new account gets no full
// name, and a changed one keeps the full name the server holds for it.
struct AccountEntry {
    QString id;
    int status = 0;
    QString email;
    QString fullName;
    bool done = false;
};

// What the grid holds: its lines from the last row to the first, and the accounts of its people.
struct GridAccounts {
    QList<ResourceRow> lines;
    QStringList savedIds; // the ids of the rows written, the book's saved ids after the run
    QStringList gridIds; // every id in the grid, written or not
    QList<AccountEntry> additions, changes;
};

// Why nothing may be saved, told to the user; nullopt when the save may go on.
std::optional<QString> refusalOf(const ResourceBook& book, const ResourceSave::Context& context)
{
    if (book.readFailure)
        return recordReadFailureText(QStringLiteral("resource list"), *book.readFailure);
    if (!ResourceRules::mayChangeResources(context.project, context.role, context.rights))
        return QStringLiteral("You are not allowed to change the resources of this project");
    for (const ResourceRow& row : book.rows) {
        if (row.id.isEmpty() || row.type.isEmpty())
            continue;
        for (int c = 0; c < ResourceRow::kColumnCount; ++c) {
            if (ResourceRules::holdsSeparator(row.text(c)))
                return QStringLiteral("The resource '%1' holds a comma, a '>' or a line break in its details, "
                                      "which the resource list cannot store; please correct it and save again")
                    .arg(row.id.simplified());
        }
    }
    return std::nullopt;
}

// The column titles the grid shows, for naming where a text is.
const QString kColumnTitles[ResourceRow::kColumnCount]
    = { QStringLiteral("Resource ID"), QStringLiteral("Resource Name"), QStringLiteral("Type"),
          QStringLiteral("Availability"), QStringLiteral("Cost"), QStringLiteral("Mail Address") };

// The question naming the characters of the rows to be written that the server can't store.
CodePageCheck storableTextsCheck(const ResourceBook& book)
{
    CodePageCheck check;
    for (const ResourceRow& row : book.rows) {
        if (row.id.isEmpty() || row.type.isEmpty())
            continue;
        for (int c = 0; c < ResourceRow::kColumnCount; ++c)
            check.add(QStringLiteral("Resource '%1', %2").arg(row.id.simplified(), kColumnTitles[c]), row.text(c));
    }
    return check;
}

// After the user agreed to lose characters, the rows asked about hold what the server keeps from now
// on (the grid shows them so, and the next save asks nothing); a cost table or a record follows its
// row's id.
void keepStoredForm(ResourceBook& book)
{
    for (ResourceRow& row : book.rows) {
        if (row.id.isEmpty() || row.type.isEmpty())
            continue;
        const QString id = storedForm(row.id);
        if (id != row.id) {
            for (ResourceCostTable& table : book.costTables)
                if (table.resourceId == row.id)
                    table.resourceId = id;
            for (CResourceRecord& record : book.records)
                if (record.id == row.id)
                    record.id = id;
        }
        for (int c = 0; c < ResourceRow::kColumnCount; ++c)
            row.setText(c, storedForm(row.text(c)));
    }
}

// The change a person row asks of its account: the details the user edited since the row was read
// (all of them for a row not read), over what the server holds now, so that neither a type the
// server holds under another name nor another session's change is undone by an untouched row;
// nullopt when the account already holds that.
std::optional<AccountEntry> changeOf(const ResourceRow& row, const ResourceRow* read, const UserRecord& user)
{
    const bool typeEdited = !read || read->type != row.type;
    const bool emailEdited = !read || read->email != row.email;
    const AccountEntry entry{ row.id, typeEdited ? ResourceRules::statusOfType(row.type) : user.status,
        emailEdited ? row.email : user.eMail, user.realName };
    if (entry.status == user.status && entry.email == user.eMail)
        return std::nullopt;
    return entry;
}

GridAccounts readGrid(const ResourceBook& book, const QList<UserRecord>& users)
{
    GridAccounts grid;
    for (const ResourceRow& row : book.rows) {
        if (!row.id.isEmpty())
            grid.gridIds.append(row.id);
        if (row.id.isEmpty() || row.type.isEmpty())
            continue;
        grid.savedIds.append(row.id);
        grid.lines.prepend(row);
        const int status = ResourceRules::statusOfType(row.type);
        if (status == 0)
            continue;
        if (const UserRecord* user = findUser(users, row.id)) {
            if (std::optional<AccountEntry> change = changeOf(row, book.readRow(row.id), *user))
                grid.changes.prepend(*change);
        } else {
            grid.additions.prepend(AccountEntry{ row.id, status, row.email });
        }
    }
    return grid;
}

// Accounts go only with the rows the user deleted: a stored id no row holds any more, of a person
// the viewer was shown, and never the user's own.
QStringList removalsOf(const ResourceBook& book, const QList<UserRecord>& users, const ResourceSave::Context& context,
    const QStringList& gridIds)
{
    QStringList removals;
    for (const UserRecord& user : users) {
        if (user.userId.startsWith(u'*') || user.userId.compare(context.userId, Qt::CaseInsensitive) == 0)
            continue;
        if (ResourceRules::statusOfType(ResourceRules::typeOfStatus(user.status)) == 0
            || !ResourceRules::showsUserStatus(context.role, user.status))
            continue;
        if (containsCaseBlind(book.savedIds, user.userId) && !containsCaseBlind(gridIds, user.userId))
            removals.prepend(user.userId);
    }
    return removals;
}

// The removals the user agreed to (none when he keeps the accounts); nullopt when he cancels.
std::optional<QStringList> askRemovals(QStringList removals)
{
    if (removals.isEmpty())
        return removals;
    const PromptAnswer answer = prompt().message(QString(), ResourceSave::kRemovalQuestion.arg(removals.join(u'\n')),
        PromptButtons::YesNoCancel, PromptIcon::Question, PromptAnswer::No);
    if (answer == PromptAnswer::Cancel)
        return std::nullopt;
    if (answer != PromptAnswer::Yes)
        removals.clear();
    return removals;
}

enum class AccountStep {
    Save,
    Modify
};

// The one report of an account the server refused; the progress goes first so that the box is
// not hidden behind it.
void reportAccountFailure(Progress& progress, AccountStep step, const QString& id, int result)
{
    progress.finish();
    const bool modify = step == AccountStep::Modify;
    if (isConnectionCode(result))
        inform(QStringLiteral("Could not %1 due to error ( %2 ), please check the Quorvex server and try again")
                   .arg(modify ? QStringLiteral("modify resource details") : QStringLiteral("save resources"),
                       QString::number(result)));
    else
        inform(QStringLiteral("Could not %1 resource '%2',\n%3")
                   .arg(modify ? QStringLiteral("modify") : QStringLiteral("save"), id, CServerError::message(result)));
}

// Adds the new people's accounts; at the first refusal takes back those added and drops every
// addition from the saved ids.
bool addAccounts(ResourceServer& server, Progress& progress, GridAccounts& grid)
{
    for (AccountEntry& add : grid.additions) {
        const QString id = add.id.toLower();
        const int result = server.AddUser(id, QString(), add.status, add.email, makeInitialPassword());
        progress.step();
        if (result == kServerOk) {
            add.done = true;
            continue;
        }
        reportAccountFailure(progress, AccountStep::Save, id, result);
        for (const AccountEntry& a : grid.additions) {
            if (a.done)
                server.DeleteUser(a.id.toLower());
            grid.savedIds.removeIf([&a](const QString& s) { return s.compare(a.id, Qt::CaseInsensitive) == 0; });
        }
        return false;
    }
    return true;
}

bool removeAccounts(ResourceServer& server, Progress& progress, const QStringList& removals)
{
    for (const QString& id : removals) {
        const int result = server.DeleteUser(id);
        progress.step();
        if (result != kServerOk) {
            reportAccountFailure(progress, AccountStep::Save, id, result);
            return false;
        }
    }
    return true;
}

// A line whose account change was not made takes back the user's edit in what the change would
// have changed: as the row was read, or for a row not read, as the server holds the account.
void takeBackChange(
    QList<ResourceRow>& lines, const AccountEntry& change, const UserRecord& user, const ResourceRow* read)
{
    const QString type = read ? read->type : ResourceRules::typeOfStatus(user.status);
    for (ResourceRow& line : lines) {
        if (line.id != change.id)
            continue;
        if (change.status != user.status && !type.isEmpty())
            line.type = type;
        if (change.email != user.eMail)
            line.email = read ? read->email : user.eMail;
    }
}

// Changes the accounts whose details differ; at the first refusal the lines say what the server
// holds for every change not made, and the texts are still stored.
void changeAccounts(ResourceServer& server, Progress& progress, GridAccounts& grid, const QList<UserRecord>& users,
    const ResourceBook& book)
{
    for (AccountEntry& change : grid.changes) {
        const int result = server.modifyUser(change.id, change.fullName, change.status, change.email);
        progress.step();
        if (result == kServerOk) {
            change.done = true;
            continue;
        }
        reportAccountFailure(progress, AccountStep::Modify, change.id, result);
        for (const AccountEntry& c : grid.changes)
            if (const UserRecord* user = findUser(users, c.id); user && !c.done)
                takeBackChange(grid.lines, c, *user, book.readRow(c.id));
        return;
    }
}

} // namespace

ResourceSave::ResourceSave(ResourceServer& server, ResourceSaveProgress* progress)
    : m_server(server)
    , m_progress(progress)
{
}

QString ResourceSave::ResourceText(const QList<ResourceRow>& rowsLastFirst, const ResourceBook& book)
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
    return formatResourceText(lines);
}

ResourceSave::Outcome ResourceSave::run(ResourceBook& book, const Context& context)
{
    m_ratesStale = false;
    if (const std::optional<QString> refusal = refusalOf(book, context)) {
        inform(*refusal);
        return Outcome::Refused;
    }
    const CodePageCheck check = storableTextsCheck(book);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return Outcome::Cancelled;
    const CodePageConsentScope agreed(*consent);
    if (!check.isEmpty())
        keepStoredForm(book);

    QList<UserRecord> users;
    const int count = m_server.ListUsers(users);
    // Another user is updating the project: the server call has told who, and nothing was changed.
    if (count == kProjectLocked)
        return Outcome::UsersUnread;
    if (count < 0) {
        inform(QStringLiteral("Could not get user details from server '%1', error returned is '%2'")
                   .arg(m_server.Host())
                   .arg(count));
        return Outcome::UsersUnread;
    }

    GridAccounts grid = readGrid(book, users);
    const std::optional<QStringList> removals = askRemovals(removalsOf(book, users, context, grid.gridIds));
    if (!removals)
        return Outcome::Cancelled;

    Progress progress(m_progress);
    progress.start(int(book.rows.size() + users.size()));
    progress.restart(int(grid.lines.size() + removals->size() + grid.changes.size() + grid.additions.size() + 2));
    m_ratesStale = true;

    const auto finish = [&](Outcome outcome) {
        progress.finish();
        book.savedIds = grid.savedIds;
        return outcome;
    };
    if (!addAccounts(m_server, progress, grid))
        return finish(Outcome::AdditionFailed);
    if (!removeAccounts(m_server, progress, *removals))
        return finish(Outcome::RemovalFailed);
    changeAccounts(m_server, progress, grid, users, book);

    const QString resourceText = ResourceText(grid.lines, book);
    for (qsizetype i = 0; i < grid.lines.size(); ++i)
        progress.step();
    const QString costText = formatResourceCostText(book.costTables);
    const std::optional<int> written
        = m_server.writeResources(book.readResourceText, book.readCostText, resourceText, costText);
    progress.step();
    if (!written) {
        // No client object: as if the save had not run, beyond the accounts already changed.
        progress.finish();
        m_ratesStale = false;
        return Outcome::NotWritten;
    }
    if (*written == kServerOk)
        return finish(Outcome::Saved);
    progress.finish();
    // Another user's update, or a save stopped after its questions, was told by the write itself, in its
    // one box.
    if (*written != kProjectLocked && *written != kSaveStopped)
        inform(QStringLiteral("Could not save the resource list of the project,\n%1")
                   .arg(CServerError::message(*written)));
    return finish(Outcome::NotWritten);
}

} // namespace dravik
