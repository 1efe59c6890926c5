/*
 * Holds the tasks in order and keeps what is derived from them in step: a placement key per task,
 * the span where a summary's reach may have changed, a revision number, and indexes by task number
 * and row. Changes go through an edit handle, which records the task when made and refreshes the
 * derived data when it ends, or through direct setters that update only what they affect. The
 * indexes are mostly marked stale and rebuilt by the next look-up. A cost ledger and a journal can
 * hook onto the list; the journal can then take the recorded changes back.
 */
#include "core/model/task_list.h"

#include "core/model/task_cost_ledger.h"
#include "core/model/task_list_journal.h"

#include <algorithm>
#include <atomic>

#include "platform/memory/huge_pages.h"

namespace dravik {

namespace {

// One sequence for every list, so that a list made where another one was never repeats its revision.
std::atomic<quint64> g_lastRevision{ 0 };

// The emptiness test comes before front(), which may not be called on an empty string.
CTaskList::PlacementKey placementKeyOf(const CTaskRecord& task)
{
    const QString& name = task.m_strName;
    return { task.m_nTaskNo, name.isEmpty(), !name.isEmpty() && name.front().isSpace() };
}

} // namespace

CTaskList::CTaskList()
{
    touch();
}

void CTaskList::touch()
{
    // The new value comes from the increment itself, so two lists touched at the same moment still
    // get different revisions.
    m_revision = ++g_lastRevision;
}

// The handle points into the list's storage, and its position in m_openEdits is not moved by
// inserts or removals. No task may be inserted or removed while a handle lives.
CTaskList::TaskEdit::TaskEdit(CTaskList& list, qsizetype pos)
    : m_list(&list)
    , m_pos(pos)
    , m_task(&list.m_tasks.at(size_t(pos)))
{
    // Journal and ledger are told before the caller can write through the handle, so what they
    // keep is the task as it was.
    if (list.m_journal)
        list.m_journal->keep(pos, *m_task);
    if (list.m_costLedger)
        list.m_costLedger->keep(pos, *m_task);
    list.m_openEdits.push_back(pos);
    list.widenUnrolled(pos - 1, pos);
    list.touch();
}

// The emptied list pointer marks the old handle as moved from, so that endEdit() runs once for the
// edit and not once per handle.
CTaskList::TaskEdit::TaskEdit(TaskEdit&& other) noexcept
    : m_list(std::exchange(other.m_list, nullptr))
    , m_pos(other.m_pos)
    , m_task(other.m_task)
{
}

CTaskList::TaskEdit::~TaskEdit()
{
    if (m_list)
        m_list->endEdit(m_pos);
}

CTaskList::ResetScope::ResetScope(CTaskList& list)
    : m_list(list)
{
    // Scopes may nest; only the outermost one tells the observer, at its start and at its end.
    if (m_list.m_resetDepth++ == 0 && m_list.m_observer)
        m_list.m_observer->onListAboutToBeReset();
}

CTaskList::ResetScope::~ResetScope()
{
    if (--m_list.m_resetDepth == 0 && m_list.m_observer)
        m_list.m_observer->onListReset();
}

CTaskList::TaskEdit CTaskList::edit(qsizetype pos)
{
    return TaskEdit(*this, pos);
}

void CTaskList::endEdit(qsizetype pos)
{
    // Two handles on one task put its position in twice, so only one entry is taken out here.
    const auto open = std::find(m_openEdits.begin(), m_openEdits.end(), pos);
    if (open != m_openEdits.end())
        m_openEdits.erase(open);
    // The revision moves again although the handle moved it at the start: whoever read the list in
    // between saw a half-finished edit.
    touch();
    m_placementKeys[size_t(pos)] = placementKeyOf(m_tasks[size_t(pos)]);
    noteLevel(m_tasks[size_t(pos)].m_nLevel);
    // Compared with what the index holds rather than with the keys at the start of the edit: a look-up
    // made while the handle lived may have indexed keys the handle changed again afterwards.
    const CTaskRecord& task = m_tasks.at(size_t(pos));
    if (!m_stale
        && (size_t(pos) >= m_indexedKeys.size() || m_indexedKeys[size_t(pos)] != Keys(task.m_nTaskNo, task.m_nRow)))
        m_stale = true;
    // Told last, so that an observer reading the list finds the keys and the stale mark already up
    // to date.
    if (announcing())
        m_observer->onTaskChanged(pos);
}

void CTaskList::renumber(qsizetype pos, int taskNo, int row)
{
    // The handle ends with this function, which refreshes the placement key and checks the index.
    TaskEdit task = edit(pos);
    task->m_nTaskNo = taskNo;
    task->m_nRow = row;
}

void CTaskList::setLevel(qsizetype pos, int level)
{
    CTaskRecord& task = m_tasks.at(size_t(pos));
    // Only the old level is kept, not a copy of the whole task, which makes this cheaper than an
    // edit handle when many levels change.
    if (m_journal)
        m_journal->keepLevel(pos, task.m_nLevel);
    // Neither key nor placement reads the level: the index and the placement keys stand.
    task.m_nLevel = level;
    noteLevel(level);
    widenUnrolled(pos - 1, pos);
    touch();
    if (announcing())
        m_observer->onTaskChanged(pos);
}

// Adds the same amount to the number and row of each task from first to last, with the range cut
// to the list. For first 2, last 4 and by 3, a task numbered 3 at row 3 becomes 6 at row 6. An
// empty range or a shift of zero leaves even the revision as it was.
void CTaskList::shiftNumbers(qsizetype first, qsizetype last, int by)
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, count() - 1);
    if (first > last || by == 0)
        return;
    if (m_journal) {
        // A step that may be taken back keeps each task it renumbers.
        for (qsizetype pos = first; pos <= last; ++pos)
            renumber(pos, m_tasks[size_t(pos)].m_nTaskNo + by, m_tasks[size_t(pos)].m_nRow + by);
        return;
    }
    for (qsizetype pos = first; pos <= last; ++pos) {
        CTaskRecord& task = m_tasks[size_t(pos)];
        task.m_nTaskNo += by;
        task.m_nRow += by;
        m_placementKeys[size_t(pos)].taskNo = task.m_nTaskNo;
    }
    // Within the tasks renumbered every two keep their order; only where they meet the others may a
    // summary's reach have changed.
    widenUnrolled(first - 1, first);
    if (last + 1 < count())
        widenUnrolled(last, last + 1);
    touch();
    m_stale = true;
    if (announcing())
        for (qsizetype pos = first; pos <= last; ++pos)
            m_observer->onTaskChanged(pos);
}

void CTaskList::setPredecessors(qsizetype pos, const TaskPredecessors& preds)
{
    // With a journal the change has to go through a handle, since that is where the whole task is
    // kept for rollBack(). Without one the links are written in place, and the span and open edits
    // stay out of it.
    if (m_journal) {
        edit(pos)->m_preds = preds;
        return;
    }
    // Neither key nor placement reads the links: the index and the placement keys stand.
    m_tasks.at(size_t(pos)).m_preds = preds;
    touch();
    if (announcing())
        m_observer->onTaskChanged(pos);
}

// Replaces only the numbers of the links; the names stored beside them stay.
void CTaskList::setPredecessorNumbers(qsizetype pos, const std::array<int, TaskPredecessors::kSlots>& numbers)
{
    if (m_journal) {
        edit(pos)->m_preds.taskNo = numbers;
        return;
    }
    m_tasks.at(size_t(pos)).m_preds.taskNo = numbers;
    touch();
    if (announcing())
        m_observer->onTaskChanged(pos);
}

// Makes room for a task at the given row and lets the links follow. With tasks 1 to 5 on rows 1 to
// 5, opening row 3 turns 3, 4 and 5 into 4, 5 and 6; a link to 4 becomes 5 and a link to 2 stays.
// Gives false, with nothing changed, when no task is at the row or lower.
bool CTaskList::openRowAt(int row)
{
    // Every task at the row or lower moves on by one and every other stays: two tasks on either side
    // of the row keep their order, and so do two on the same side.
    // The highest number read from the placement keys, a small array, not from every task.
    int lastNo = 0;
    for (const PlacementKey& key : m_placementKeys)
        lastNo = std::max(lastNo, key.taskNo);
    // Marked by the numbers held before the move, since the links still name those when they are
    // corrected further down.
    std::vector<bool> moved(size_t(std::max(lastNo, 0)) + 1, false);
    bool any = false;
    bool lastMoved = false;
    const bool keepEach = m_journal != nullptr;
    // Where every task that moves is also one whose number reaches the row, as in any plan whose
    // numbers follow its rows, the index moves its keys along with them instead of being rebuilt from
    // every task.
    bool indexFollows = !keepEach && !m_stale && m_openEdits.empty() && m_indexedKeys.size() == m_tasks.size();
    // The first pass moves the tasks. Whether one moves is decided by its row, not its number, and
    // the index can follow only while the two agree for each task.
    for (qsizetype pos = 0; pos < count(); ++pos) {
        CTaskRecord& task = m_tasks[size_t(pos)];
        const bool moves = task.m_nRow >= row;
        indexFollows = indexFollows && moves == (task.m_nTaskNo >= row);
        // A summary's reach may change only where a task that moves meets one that stays.
        if (moves != lastMoved && pos > 0)
            widenUnrolled(pos - 1, pos);
        lastMoved = moves;
        if (!moves)
            continue;
        if (task.m_nTaskNo >= 0)
            moved[size_t(task.m_nTaskNo)] = true;
        any = true;
        if (keepEach) {
            // A step that may be taken back keeps each task it renumbers.
            renumber(pos, task.m_nTaskNo + 1, task.m_nRow + 1);
            continue;
        }
        ++task.m_nTaskNo;
        ++task.m_nRow;
        m_placementKeys[size_t(pos)].taskNo = task.m_nTaskNo;
        if (indexFollows)
            m_indexedKeys[size_t(pos)] = Keys(task.m_nTaskNo, task.m_nRow);
        if (announcing())
            m_observer->onTaskChanged(pos);
    }
    if (!any)
        return false;
    if (!keepEach) {
        // Once either index cannot shift its keys, the stale mark makes the next look-up rebuild
        // both. With a journal this is skipped, as each renumber() has already marked what it
        // changed.
        m_stale = !indexFollows || !m_firstByTaskNo.shiftUpFrom(row) || !m_firstByRow.shiftUpFrom(row);
        touch();
    }
    // Zero and negative numbers are left alone, and so is a link to a number that no task held.
    const auto follows = [&](int n) { return n > 0 && n <= lastNo && moved[size_t(n)]; };
    // A second pass, because a link may name a task later in the list, whose move is not known
    // until the first pass is over.
    for (qsizetype pos = 0; pos < count(); ++pos) {
        const std::array<int, TaskPredecessors::kSlots>& links = m_tasks[size_t(pos)].m_preds.taskNo;
        if (std::none_of(links.begin(), links.end(), follows))
            continue;
        // All slots are corrected in a copy and written back once, so the journal and the observer
        // hear of one change per task.
        std::array<int, TaskPredecessors::kSlots> now = links;
        for (int& n : now)
            if (follows(n))
                ++n;
        setPredecessorNumbers(pos, now);
    }
    return true;
}

void CTaskList::reserve(qsizetype count)
{
    m_tasks.reserve(size_t(count));
    // The advice covers the whole reserved capacity and has to come after the reserve; storage
    // obtained by later growth would not be covered.
    platform::adviseHugePages(m_tasks.data(), m_tasks.capacity() * sizeof(CTaskRecord));
    m_placementKeys.reserve(size_t(count));
    m_indexedKeys.reserve(size_t(count));
    m_firstByTaskNo.expect(count);
    m_firstByRow.expect(count);
}

void CTaskList::append(CTaskRecord task)
{
    // Adding at the end is the case where insert() can extend the index instead of marking it
    // stale.
    insert(count(), std::move(task));
}

// A position outside the list is moved to its nearest end, so an insert does not fail on it.
void CTaskList::insert(qsizetype pos, CTaskRecord task)
{
    pos = std::clamp<qsizetype>(pos, 0, count());
    // Asked once and remembered, so that the notices before and after the insert come as a pair.
    const bool announce = announcing();
    if (announce)
        m_observer->onTasksAboutToBeInserted(pos, pos);
    m_tasks.insert(m_tasks.begin() + pos, std::move(task));
    // The span is first moved to where its tasks now are, then widened over the new task and both
    // its neighbours. The order matters: widening first would shift the new bounds as well.
    shiftUnrolled(pos, 1);
    widenUnrolled(pos - 1, pos + 1);
    noteLevel(m_tasks[size_t(pos)].m_nLevel);
    if (m_journal)
        m_journal->inserted(pos);
    if (m_costLedger)
        m_costLedger->inserted(pos);
    m_placementKeys.insert(m_placementKeys.begin() + pos, placementKeyOf(m_tasks[size_t(pos)]));
    touch();
    if (pos == count() - 1 && !m_stale)
        indexAt(pos);
    else
        m_stale = true; // every later position moved
    if (announce)
        m_observer->onTasksInserted(pos, pos);
}

void CTaskList::insert(qsizetype pos, std::vector<CTaskRecord> tasks)
{
    if (tasks.empty())
        return;
    pos = std::clamp<qsizetype>(pos, 0, count());
    const qsizetype last = pos + qsizetype(tasks.size()) - 1;
    const bool atEnd = pos == count();
    const bool announce = announcing();
    if (announce)
        m_observer->onTasksAboutToBeInserted(pos, last);
    // The keys are worked out before the tasks are moved into the list, which leaves the sources
    // without their names.
    std::vector<PlacementKey> keys;
    keys.reserve(tasks.size());
    for (const CTaskRecord& task : tasks)
        keys.push_back(placementKeyOf(task));
    for (const CTaskRecord& task : tasks)
        noteLevel(task.m_nLevel);
    m_tasks.insert(m_tasks.begin() + pos, std::make_move_iterator(tasks.begin()), std::make_move_iterator(tasks.end()));
    shiftUnrolled(pos, last - pos + 1);
    widenUnrolled(pos - 1, last + 1);
    m_placementKeys.insert(m_placementKeys.begin() + pos, keys.begin(), keys.end());
    // Told one after another, each at its place, as single inserts tell them.
    for (qsizetype at = pos; at <= last; ++at) {
        if (m_journal)
            m_journal->inserted(at);
        if (m_costLedger)
            m_costLedger->inserted(at);
    }
    touch();
    if (atEnd && !m_stale)
        for (qsizetype at = pos; at <= last; ++at)
            indexAt(at);
    else
        m_stale = true;
    if (announce)
        m_observer->onTasksInserted(pos, last);
}

// The positions must be in ascending order without repeats, as both branches walk them backwards
// and the second also steps through them beside the tasks. With an observer they must also lie
// inside the list; without one, those outside are skipped.
void CTaskList::removeAt(const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    if (announcing()) {
        // Each run of neighbours is its own removal for those who follow the list.
        for (auto end = positions.rbegin(); end != positions.rend();) {
            auto start = end;
            while (std::next(start) != positions.rend() && *std::next(start) == *start - 1)
                ++start;
            const qsizetype first = *start, last = *end;
            m_observer->onTasksAboutToBeRemoved(first, last);
            // The ledger reads each task, so it is told before the erase.
            for (qsizetype pos = last; pos >= first; --pos) {
                if (m_costLedger)
                    m_costLedger->removing(pos, m_tasks[size_t(pos)]);
                if (m_journal)
                    m_journal->removed(pos);
            }
            m_tasks.erase(m_tasks.begin() + first, m_tasks.begin() + last + 1);
            for (qsizetype pos = last; pos >= first; --pos)
                unrolledRemoved(pos);
            m_placementKeys.erase(m_placementKeys.begin() + first, m_placementKeys.begin() + last + 1);
            touch();
            // Set before the observer is told, so that a look-up it makes rebuilds the index for
            // the shorter list.
            m_stale = true;
            m_observer->onTasksRemoved(first, last);
            end = std::next(start);
        }
        return;
    }
    // Highest first here too: the ledger and the span close up with each call, and lower positions
    // must still be right when their turn comes.
    for (auto pos = positions.rbegin(); pos != positions.rend(); ++pos) {
        if (*pos < 0 || *pos >= count())
            continue;
        if (m_costLedger)
            m_costLedger->removing(*pos, m_tasks[size_t(*pos)]);
        if (m_journal)
            m_journal->removed(*pos);
        unrolledRemoved(*pos);
    }
    // The tasks that stay close up in one pass.
    size_t kept = 0;
    auto out = positions.begin();
    for (size_t pos = 0; pos < m_tasks.size(); ++pos) {
        // Steps over negative positions, which were skipped above.
        while (out != positions.end() && *out < qsizetype(pos))
            ++out;
        if (out != positions.end() && *out == qsizetype(pos))
            continue;
        // Tasks in front of the first removal stay where they are and are not moved onto
        // themselves.
        if (kept != pos) {
            m_tasks[kept] = std::move(m_tasks[pos]);
            m_placementKeys[kept] = m_placementKeys[pos];
        }
        ++kept;
    }
    m_tasks.erase(m_tasks.begin() + qsizetype(kept), m_tasks.end());
    m_placementKeys.erase(m_placementKeys.begin() + qsizetype(kept), m_placementKeys.end());
    touch();
    m_stale = true;
}

void CTaskList::removeAt(qsizetype pos)
{
    if (pos < 0 || pos >= count())
        return;
    const bool announce = announcing();
    if (announce)
        m_observer->onTasksAboutToBeRemoved(pos, pos);
    if (m_costLedger)
        m_costLedger->removing(pos, m_tasks[size_t(pos)]);
    m_tasks.erase(m_tasks.begin() + pos);
    unrolledRemoved(pos);
    if (m_journal)
        m_journal->removed(pos);
    m_placementKeys.erase(m_placementKeys.begin() + pos);
    touch();
    m_stale = true;
    if (announce)
        m_observer->onTasksRemoved(pos, pos);
}

void CTaskList::Clear()
{
    // Declared first and so destroyed last: the observer hears that the reset is over only when
    // the list and its index are empty and consistent.
    ResetScope reset(*this);
    if (m_costLedger)
        m_costLedger->cleared();
    m_tasks.clear();
    m_placementKeys.clear();
    m_unrolled = PositionSpan();
    m_lowestLevel = std::numeric_limits<int>::max();
    touch();
    m_indexedKeys.clear();
    m_firstByTaskNo.Clear();
    m_firstByRow.Clear();
    m_taskNumbersUnique = true;
    // An empty index fits an empty list, so appends that follow can extend it one by one without a
    // rebuild.
    m_stale = false;
}

CTaskList::PositionSpan CTaskList::unrolledSpan() const
{
    // Kept as the changes moved it, bounds and all: the list's ends are applied here.
    if (m_unrolled.isEmpty() || isEmpty())
        return {};
    // The bounds may lie one step outside the list. After an insert at the front of a list of two,
    // {-1, 1} is kept and {0, 1} is given.
    const PositionSpan span{ std::max<qsizetype>(m_unrolled.first, 0), std::min(m_unrolled.last, count() - 1) };
    return span.isEmpty() ? PositionSpan() : span;
}

// One span is kept, not a set of them: adding {8, 9} to {2, 3} gives {2, 9}, the tasks between
// included.
void CTaskList::widenUnrolled(qsizetype first, qsizetype last)
{
    if (m_unrolled.isEmpty()) {
        m_unrolled = { first, last };
        return;
    }
    m_unrolled.first = std::min(m_unrolled.first, first);
    m_unrolled.last = std::max(m_unrolled.last, last);
}

// A bound at the insert place moves too. Two tasks put in at 5 turn {4, 6} into {4, 8}.
void CTaskList::shiftUnrolled(qsizetype from, qsizetype by)
{
    if (m_unrolled.isEmpty())
        return;
    if (m_unrolled.first >= from)
        m_unrolled.first += by;
    if (m_unrolled.last >= from)
        m_unrolled.last += by;
}

void CTaskList::unrolledRemoved(qsizetype pos)
{
    // The span closes up over the removed task; the tasks that were on either side of it meet.
    if (!m_unrolled.isEmpty()) {
        // The bounds are tested differently on purpose: a span that begins at the removed task now
        // begins at the one that took its place. Removing 5 from {4, 6} gives {4, 5}; removing 2
        // gives {3, 5}, which the call below widens to {1, 5}.
        if (m_unrolled.first > pos)
            --m_unrolled.first;
        if (m_unrolled.last >= pos)
            --m_unrolled.last;
    }
    widenUnrolled(pos - 1, pos);
}

// Appends to m_indexedKeys, whose entries are read by position, so positions must be indexed in
// order from 0 without gaps.
void CTaskList::indexAt(qsizetype pos) const
{
    const CTaskRecord& task = m_tasks[size_t(pos)];
    m_indexedKeys.emplace_back(task.m_nTaskNo, task.m_nRow);
    // A number already indexed keeps its first position and ends the shortcut for unique numbers.
    if (!m_firstByTaskNo.add(task.m_nTaskNo, pos))
        m_taskNumbersUnique = false;
    m_firstByRow.add(task.m_nRow, pos);
}

void CTaskList::ensureIndex() const
{
    if (!m_stale) {
        // A live handle may have changed a number or row without telling the list yet, so the
        // tasks being edited are compared with what the index holds.
        for (qsizetype pos : m_openEdits) {
            const CTaskRecord& task = m_tasks[size_t(pos)];
            if (m_indexedKeys[size_t(pos)] != Keys(task.m_nTaskNo, task.m_nRow)) {
                m_stale = true;
                break;
            }
        }
    }
    if (!m_stale)
        return;
    // The rebuild reads every task, so changes made in a batch cost one pass at the next look-up,
    // not one each.
    m_indexedKeys.clear();
    m_indexedKeys.reserve(m_tasks.size());
    m_firstByTaskNo.Clear(count());
    m_firstByRow.Clear(count());
    m_taskNumbersUnique = true;
    for (qsizetype pos = 0; pos < count(); ++pos)
        indexAt(pos);
    m_stale = false;
}

// Gives the first position when several tasks share the number, and a negative one when none has
// it.
qsizetype CTaskList::indexOfTaskNo(int taskNo) const
{
    ensureIndex();
    return m_firstByTaskNo.find(taskNo);
}

qsizetype CTaskList::indexOfRow(int row) const
{
    ensureIndex();
    return m_firstByRow.find(row);
}

QList<qsizetype> CTaskList::positionsOfTaskNo(int taskNo) const
{
    ensureIndex();
    const qsizetype first = m_firstByTaskNo.find(taskNo);
    if (first < 0)
        return {};
    // While no number occurs twice, the index alone answers and no task is read.
    if (m_taskNumbersUnique)
        return { first };
    QList<qsizetype> positions;
    // The first position is known, so the scan begins there; the result is in ascending order.
    for (qsizetype pos = first; pos < count(); ++pos)
        if (m_tasks[size_t(pos)].m_nTaskNo == taskNo)
            positions.append(pos);
    return positions;
}

qsizetype CTaskList::lastIndexOfTaskNo(int taskNo) const
{
    ensureIndex();
    const qsizetype first = m_firstByTaskNo.find(taskNo);
    if (first < 0 || m_taskNumbersUnique)
        return first;
    // Runs from the end and stops short of first, which is the answer when nothing later matches.
    for (qsizetype pos = count() - 1; pos > first; --pos)
        if (m_tasks[size_t(pos)].m_nTaskNo == taskNo)
            return pos;
    return first;
}

// The cost ledger: see task_cost_ledger.h.
TaskCostLedger::TaskCostLedger(CTaskList& list)
    : m_list(list)
    , m_outer(list.m_costLedger)
{
    // Only the outermost ledger is hooked on. One made inside it, however deep, finds that same
    // ledger in the list, so active() needs to look just one step out. The outermost must outlive
    // those made inside it.
    if (!m_outer)
        m_list.m_costLedger = this;
}

TaskCostLedger::~TaskCostLedger()
{
    // An inner ledger was never hooked on and must leave the outer one in place.
    if (m_list.m_costLedger == this)
        m_list.m_costLedger = nullptr;
}

CostDays TaskCostLedger::take()
{
    TaskCostLedger& ledger = active();
    CostDays days = std::move(ledger.m_days);
    // Reset explicitly, since a moved-from object need not be empty.
    ledger.m_days = CostDays();
    // Each kept task is compared as it first was with as it is now; what it was in between leaves
    // no trace.
    for (const auto& [pos, was] : ledger.m_kept)
        days.addDifference(was, CostInputs::of(m_list.at(pos)), pos);
    // An inserted task has no earlier side to compare, hence the nullopt. A removed one lacks the
    // later side.
    for (qsizetype pos : ledger.m_inserted)
        days.addDifference(std::nullopt, CostInputs::of(m_list.at(pos)), pos);
    ledger.m_kept.clear();
    ledger.m_keptAt.clear();
    ledger.m_inserted.clear();
    return days;
}

void TaskCostLedger::touchForEveryone(const CostDays& days)
{
    active().m_days.merge(days);
}

// Works on its own members without active(), because the list calls it on the hooked ledger, which
// is the outermost.
void TaskCostLedger::cleared()
{
    m_kept.clear();
    m_keptAt.clear();
    m_inserted.clear();
    m_days = CostDays();
}

void TaskCostLedger::keep(qsizetype pos, const CTaskRecord& task)
{
    if (std::find(m_inserted.begin(), m_inserted.end(), pos) != m_inserted.end())
        return;
    // Only the first call for a position stores anything. A task moved from day 5 to 8 and then to
    // 6 is later compared as 5 against 6.
    if (m_keptAt.try_emplace(pos, m_kept.size()).second)
        m_kept.emplace_back(pos, CostInputs::of(task));
}

void TaskCostLedger::inserted(qsizetype pos)
{
    const bool shifts = std::any_of(m_kept.begin(), m_kept.end(), [pos](const auto& k) { return k.first >= pos; });
    if (shifts) {
        m_keptAt.clear();
        // With tasks kept at 2 and 6, an insert at 4 leaves them at 2 and 7, and the map is
        // refilled to match.
        for (std::size_t i = 0; i < m_kept.size(); ++i) {
            if (m_kept[i].first >= pos)
                ++m_kept[i].first;
            m_keptAt.emplace(m_kept[i].first, i);
        }
    }
    for (qsizetype& p : m_inserted)
        if (p >= pos)
            ++p;
    m_inserted.push_back(pos);
}

void TaskCostLedger::removing(qsizetype pos, const CTaskRecord& task)
{
    // A task inserted under the ledger and removed again touched nothing; any other gives back the days
    // it had at first and the ones it has now.
    const auto wasInserted = std::find(m_inserted.begin(), m_inserted.end(), pos);
    if (wasInserted != m_inserted.end()) {
        m_inserted.erase(wasInserted);
    } else {
        if (const auto kept = m_keptAt.find(pos); kept != m_keptAt.end()) {
            m_days.addDifference(m_kept[kept->second].second, std::nullopt, pos);
            // The map entry is still valid at this point; it is rebuilt only after the erase, when
            // the later entries have moved up.
            m_kept.erase(m_kept.begin() + std::ptrdiff_t(kept->second));
        }
        m_days.addDifference(CostInputs::of(task), std::nullopt, pos);
    }
    m_keptAt.clear();
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].first > pos)
            --m_kept[i].first;
        m_keptAt.emplace(m_kept[i].first, i);
    }
    for (qsizetype& p : m_inserted)
        if (p > pos)
            --p;
}

// The journal: see task_list_journal.h.
TaskListJournal::TaskListJournal(CTaskList& list)
    : m_list(list)
{
    // Journals do not nest as ledgers do: a list takes one at a time.
    Q_ASSERT(!m_list.m_journal);
    m_list.m_journal = this;
}

TaskListJournal::~TaskListJournal()
{
    if (m_list.m_journal == this)
        m_list.m_journal = nullptr;
}

void TaskListJournal::keep(qsizetype pos, const CTaskRecord& task)
{
    // An inserted task needs no copy, as rolling back removes it.
    if (std::find(m_inserted.begin(), m_inserted.end(), pos) != m_inserted.end())
        return;
    if (m_keptAt.try_emplace(pos, m_kept.size()).second)
        m_kept.emplace_back(pos, task);
}

void TaskListJournal::keepLevel(qsizetype pos, int level)
{
    // A task kept whole already holds its first level.
    if (m_keptAt.count(pos) || std::find(m_inserted.begin(), m_inserted.end(), pos) != m_inserted.end())
        return;
    // Repeated changes add an entry each. Going from level 2 to 3 to 4 stores 2 and then 3.
    m_levels.emplace_back(pos, level);
}

void TaskListJournal::inserted(qsizetype pos)
{
    // Everything recorded so far is moved to its position after the insert, so that rollBack() can
    // use the positions directly.
    m_keptAt.clear();
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        if (m_kept[i].first >= pos)
            ++m_kept[i].first;
        m_keptAt.emplace(m_kept[i].first, i);
    }
    for (auto& [at, level] : m_levels)
        if (at >= pos)
            ++at;
    for (qsizetype& p : m_inserted)
        if (p >= pos)
            ++p;
    m_inserted.push_back(pos);
}

void TaskListJournal::removed(qsizetype)
{
    // The removed task is not kept, so from here on the journal can no longer be rolled back.
    m_whole = false;
}

// Inserted tasks come first, then the ones kept whole, in no sorted order. Positions where only
// setLevel() was used are not included.
std::vector<qsizetype> TaskListJournal::touched() const
{
    std::vector<qsizetype> positions = m_inserted;
    for (const auto& kept : m_kept)
        positions.push_back(kept.first);
    return positions;
}

void TaskListJournal::rollBack()
{
    Q_ASSERT(m_whole);
    // Unhooked while the changes are undone, or the undoing would itself be recorded.
    m_list.m_journal = nullptr;
    // Kept tasks and levels go back before the inserted tasks are removed, since their positions
    // count those tasks.
    for (auto& [pos, task] : m_kept)
        *m_list.edit(pos) = std::move(task);
    // Newest first, so that the oldest level is set last and stays: 3, then 2. This also corrects
    // a task that was kept whole only after its level had changed.
    for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level)
        m_list.setLevel(level->first, level->second);
    std::vector<qsizetype> inserted = m_inserted;
    // Highest position first, so that one removal does not move the others still to be made.
    std::sort(inserted.rbegin(), inserted.rend());
    for (qsizetype pos : inserted)
        m_list.removeAt(pos);
    m_kept.clear();
    m_keptAt.clear();
    m_levels.clear();
    m_inserted.clear();
    // Hooked on again and empty, the journal records the next changes from here.
    m_list.m_journal = this;
}

} // namespace dravik
