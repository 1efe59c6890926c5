/*
 * Holds one task's resource assignments as editable rows of text and turns them back into records
 * at the end. load() has to come first, because it sets the dates, the rows and the count of units
 * taken by overlapping tasks, which later edits are checked against. chooseResource() and
 * typeUnits() compare a row with that count and either price it through ResourceCosts or show a
 * message and cut or blank the row. The owner is kept twice, as the mark on a row and as
 * m_strOwner, so code that changes one has to change the other. Changes that affect a shared cost
 * are noted by resource id for the caller to read.
 */
#include "plan/resource_assignments.h"

#include "core/prompt.h"
#include "core/model/resource_cost.h"
#include "core/model/task_list.h"

namespace dravik {

const QString CResourceAssignments::kExhausted = QStringLiteral(
    "The resource you have choosen has already been exhausted, so you cannot add this as a resource to this task.");
const QString CResourceAssignments::kOneOwner = QStringLiteral("You have already set an owner for this task, a task "
                                                               "can have only one owner who can change the status of "
                                                               "the task");
const QString CResourceAssignments::kOwnerAlready = QStringLiteral("The Task owner is already a resource for the task");
const QString CResourceAssignments::kAlreadyAdded = QStringLiteral("You have already added this resource");
const QString CResourceAssignments::kNotFound
    = QStringLiteral("The resource was not found, please save your resource list and try to assign resource");
const QString CResourceAssignments::kOverAllocated = QStringLiteral(
    "You are trying to allocate more resource units than available, the maximum units available will be used");

// Both references are kept, so the task list and the costs must outlive this object. The dates
// stay invalid until load() or setDates().
CResourceAssignments::CResourceAssignments(const CTaskList& tasks, const ResourceCosts& costs, int taskNo)
    : m_tasks(tasks)
    , m_costs(costs)
    , m_nTaskNumber(taskNo)
    , m_rows(kSpareRows)
{
}

QString CResourceAssignments::shareText(int sharers)
{
    // Guards the division below. One sharer gives "1 (100.0%)", while none gives "1 (100%)".
    if (sharers <= 0)
        return QStringLiteral("1 (100%)");
    return QStringLiteral("1 (%1%)").arg(100.0 / sharers, 0, 'f', 1);
}

int CResourceAssignments::availability(const ResourceRateRecord& resource)
{
    // The length test comes before any parsing: "4 u" has three characters and counts as
    // unlimited, while "4 u/d" goes on and yields 4.
    if (resource.kind == 'h' || resource.availability.size() <= 3)
        return -1;
    // The text is a number followed by its unit ("4 u/d").
    const QString digits = resource.availability.section(QLatin1Char(' '), 0, 0);
    const int value = digits.toInt();
    // toInt() gives 0 for text that is not a number, so such text also ends as unlimited.
    return value == 0 ? -1 : value;
}

CResourceAssignments::Row& CResourceAssignments::at(int row)
{
    // Growing may move the rows in memory, which invalidates references taken earlier. Callers
    // that hold a Row& and then call clearRow() on the same row are unaffected, since that row
    // already exists.
    if (row >= int(m_rows.size()))
        m_rows.resize(size_t(row) + 1);
    return m_rows[size_t(row)];
}

void CResourceAssignments::Record(const QString& id)
{
    m_bSharesChanged = true;
    // Keeps each id once, in the order of first change.
    if (!m_changed.contains(id))
        m_changed.append(id);
}

void CResourceAssignments::buildUsedUnits()
{
    m_usedByOthers.clear();
    for (const CTaskRecord& task : m_tasks) {
        // This task's own units are left out, or editing a row would count its old units against
        // the new ones.
        if (task.m_nTaskNo == m_nTaskNumber)
            continue;
        const QDate f = task.m_tPlannedStart.date(), h = task.m_tPlannedEnd.date();
        // Both end days are inclusive. For a task from the 10th to the 14th, one from the 14th to
        // the 20th overlaps by the first test; one from the 8th to the 20th has neither end inside
        // and is caught only by the third.
        const bool overlaps
            = (f >= m_start && f <= m_end) || (h >= m_start && h <= m_end) || (f <= m_start && h >= m_end);
        if (!overlaps)
            continue;
        // Units are summed over the whole span, not day by day: two tasks using 2 units each on
        // different days of this task count as 4.
        for (const TaskResourceAssignment& a : task.m_assignments)
            m_usedByOthers[a.m_strResourceId] += a.m_nUnits;
    }
}

void CResourceAssignments::setDates(const QDate& start, const QDate& end)
{
    m_start = start;
    m_end = end;
    // Only the counts are renewed; the rows keep the units and costs they already show.
    buildUsedUnits();
}

void CResourceAssignments::load(
    const std::vector<TaskResourceAssignment>& assignments, const QString& owner, const QDate& start, const QDate& end)
{
    m_start = start;
    m_end = end;
    m_strOwner = owner;
    std::vector<Row> listed;
    bool ownerListed = false;
    for (const TaskResourceAssignment& a : assignments) {
        const ResourceRateRecord* resource = m_costs.find(a.m_strResourceId);
        if (!resource)
            continue;
        Row row{ a.m_strResourceId, QString::number(a.m_nUnits), QString::number(a.m_dCost, 'f', 3), a.m_bOwner };
        if (resource->kind == 'h') {
            int sharers = 0;
            // Called only for the number of sharers. The returned cost is ignored and the row
            // keeps the stored one.
            m_costs.costForTask(a.m_strResourceId, start, end, m_nTaskNumber, &sharers);
            row.units = shareText(sharers);
        }
        if (a.m_strResourceId == owner)
            ownerListed = true;
        listed.push_back(row);
    }
    m_rows = listed;
    m_rows.resize(listed.size() + kSpareRows);
    // Must run before the owner is added below, which reads the counts, and after the dates are
    // set.
    buildUsedUnits();

    if (ownerListed || m_strOwner.isEmpty())
        return;
    auto empty = std::find_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.id.isEmpty(); });
    if (empty == m_rows.end())
        return;
    const ResourceRateRecord* resource = m_costs.find(m_strOwner);
    if (!resource) {
        // An owner missing from the project's list is forgotten, so owner() returns an empty
        // string afterwards.
        m_strOwner.clear();
        return;
    }
    const int available = availability(*resource);
    const int used = m_usedByOthers.value(m_strOwner);
    const QString rate = QString::number(ResourceCosts::fixedRate(*resource), 'f', 3);
    if (available == -1) {
        empty->units = QStringLiteral("1");
        if (resource->kind == 'h') {
            int sharers = 0;
            m_costs.costForTask(m_strOwner, start, end, m_nTaskNumber, &sharers);
            empty->units = shareText(sharers);
        }
        empty->cost = rate;
    } else if (available > used) {
        empty->units = QStringLiteral("1");
        empty->cost = rate;
    } else {
        showMessage(kExhausted, PromptIcon::Warning);
    }
    // The owner is listed even when no units are left. Units and cost then stay blank, and
    // result() reads them as 0.
    empty->id = m_strOwner;
    empty->owner = true;
}

void CResourceAssignments::clearRow(int row)
{
    Row& r = at(row);
    // The mark and m_strOwner go together; otherwise owner() would name a resource that no longer
    // has a row.
    if (r.owner)
        m_strOwner.clear();
    r = Row{};
}

// The order of the branches decides: a person first, then a sharable resource, then a varying
// cost, so a sharable resource whose cost also varies gets its day share. A plain fixed rate is
// not recorded as a change. The caller sets the row's id.
void CResourceAssignments::priceOneUnit(Row& row, const ResourceRateRecord& resource, bool record)
{
    double cost = ResourceCosts::fixedRate(resource);
    row.units = QStringLiteral("1");
    if (resource.kind == 'h') {
        int sharers = 0;
        cost = m_costs.costForTask(resource.id, m_start, m_end, m_nTaskNumber, &sharers);
        row.units = shareText(sharers);
        if (record)
            Record(resource.id);
    } else if (resource.sharable) {
        cost = m_costs.dayShare(resource.id, m_start, m_end, m_nTaskNumber);
        if (record)
            Record(resource.id);
    } else if (resource.costVaries) {
        cost = m_costs.averageRate(resource.id, m_start, m_end);
        if (record)
            Record(resource.id);
    }
    row.cost = QString::number(cost, 'f', 3);
}

void CResourceAssignments::chooseResource(int row, const QString& id)
{
    Row& r = at(row);
    const QString old = r.id;
    // Leaving here on an unchanged choice also keeps the owner's own row from being refused by the
    // owner test below.
    if (old == id)
        return;
    const ResourceRateRecord* oldResource = old.isEmpty() ? nullptr : m_costs.find(old);
    const bool oldShared = oldResource && (oldResource->kind == 'h' || oldResource->sharable);
    if (id.isEmpty()) {
        clearRow(row);
        if (oldShared)
            Record(old);
        return;
    }
    if (id == m_strOwner) {
        showMessage(kOwnerAlready, PromptIcon::Information);
        clearRow(row);
        return;
    }
    for (int other = 0; other < int(m_rows.size()); ++other) {
        if (other != row && m_rows[size_t(other)].id == id) {
            clearRow(row);
            // With no callback set, the duplicate is cleared without a message.
            if (m_rowShown && !m_rowShown(other))
                showMessage(kAlreadyAdded, PromptIcon::Warning);
            return;
        }
    }
    const ResourceRateRecord* resource = m_costs.find(id);
    if (!resource) {
        showMessage(kNotFound, PromptIcon::Information);
        clearRow(row);
        return;
    }
    // A sharable resource counts as unlimited when chosen, whatever its availability text says;
    // typeUnits() does apply that number.
    const int available = resource->sharable ? -1 : availability(*resource);
    const int used = m_usedByOthers.value(id);
    // One free unit is enough: with 4 available, 3 used passes and 4 used is refused.
    if (available == -1 || available > used) {
        if (oldShared)
            Record(old);
        priceOneUnit(r, *resource, true);
        r.id = id;
    } else {
        showMessage(kExhausted, PromptIcon::Warning);
        r.units.clear();
        r.cost.clear();
        r.id.clear();
    }
    // The owner mark belonged to the previous resource, so it does not pass to the new choice.
    if (r.owner) {
        r.owner = false;
        m_strOwner.clear();
    }
}

void CResourceAssignments::typeUnits(int row, const QString& text)
{
    Row& r = at(row);
    const ResourceRateRecord* resource = m_costs.find(r.id);
    int available = resource ? (resource->kind == 'h' ? -1 : availability(*resource)) : 0;
    // A sharable material keeps the availability of its text here.
    if (resource && resource->kind != 'h' && resource->sharable) {
        const int value = resource->availability.section(QLatin1Char(' '), 0, 0).toInt();
        available = resource->availability.size() > 3 && value != 0 ? value : -1;
    }
    const int used = m_usedByOthers.value(r.id);
    if (text.trimmed().isEmpty()) {
        if (resource && (available == -1 || available > used)) {
            if (r.units.isEmpty()) {
                r.units = QStringLiteral("1");
                r.cost = QStringLiteral("0.000");
            }
        } else {
            showMessage(kExhausted, PromptIcon::Warning);
            clearRow(row);
        }
        return;
    }
    if (!resource) {
        showMessage(kNotFound, PromptIcon::Information);
        clearRow(row);
        return;
    }
    // A person always counts as one unit, whatever number is typed.
    int units = resource->kind == 'h' ? 1 : text.trimmed().toInt();
    const double rate
        = resource->costVaries ? m_costs.averageRate(r.id, m_start, m_end) : ResourceCosts::fixedRate(*resource);
    if (available == -1 || units + used <= available) {
        if (r.units.isEmpty()) {
            r.units = QStringLiteral("1");
            r.cost = QString::number(rate, 'f', 3);
            return;
        }
    } else if (available - used > 0) {
        showMessage(kOverAllocated, PromptIcon::Warning);
        // Cuts the request to what is left: with 4 available and 3 used, typing 2 makes 5, so the
        // row gets 1.
        units = available - used;
    } else {
        showMessage(kExhausted, PromptIcon::Warning);
        clearRow(row);
        return;
    }
    r.units = QString::number(units);
    r.cost = QString::number(units * rate, 'f', 3);
}

void CResourceAssignments::clickOwner(int row)
{
    Row& r = at(row);
    const ResourceRateRecord* resource = m_costs.find(r.id);
    if (!resource || resource->kind != 'h')
        return;
    // Another row's mark blocks the click, so the present owner must be unmarked before a new one
    // is set.
    for (int other = 0; other < int(m_rows.size()); ++other) {
        if (other != row && m_rows[size_t(other)].owner) {
            showMessage(kOneOwner, PromptIcon::Information);
            return;
        }
    }
    r.owner = !r.owner;
    m_strOwner = r.owner ? r.id : QString();
}

QString CResourceAssignments::totalCost() const
{
    double total = 0.0;
    // A blank cost converts to 0, so spare rows add nothing.
    for (const Row& r : m_rows)
        total += r.cost.toDouble();
    return QString::number(total, 'f', 3);
}

std::vector<TaskResourceAssignment> CResourceAssignments::result() const
{
    std::vector<TaskResourceAssignment> list;
    for (const Row& r : m_rows) {
        if (r.id.trimmed().isEmpty())
            continue;
        TaskResourceAssignment a;
        a.m_strResourceId = r.id.trimmed();
        // Takes the part before the first space, so a person's "1 (33.3%)" is stored as 1 unit and
        // the percentage is dropped.
        a.m_nUnits = r.units.section(QLatin1Char(' '), 0, 0).toInt();
        a.m_dCost = r.cost.toDouble();
        a.m_bOwner = r.owner;
        // Inserting at the front reverses the rows: A, B, C comes out as C, B, A.
        list.insert(list.begin(), a);
    }
    return list;
}

} // namespace dravik
