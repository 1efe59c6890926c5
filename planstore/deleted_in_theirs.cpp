/*
 * Words what the user is told about a task of this plan that another session deleted: who deleted
 * it, which links to it were made here, and what bringing it back would mean. setDeletedRecords()
 * supplies what deletedBy() looks up, while the other answers come from the plan itself. The
 * successor map is built on first use and then kept, so the plan's positions and links must not
 * change while this object is in use.
 */
#include "planstore/deleted_in_theirs.h"

#include "core/model/task_list.h"
#include "core/server/record_last_saved.h"
#include "planstore/outline_fit.h"

#include <algorithm>

namespace dravik {

DeletedInTheirs::DeletedInTheirs(const CTaskList& plan)
    : m_plan(plan)
{
}

// Inverts the plan's predecessor lists in one pass. Numbers that match no task, and a task naming
// itself, are skipped.
const std::vector<DeletedInTheirs::Successor>& DeletedInTheirs::successorsOf(qsizetype pos) const
{
    if (!m_successors) {
        QHash<qsizetype, std::vector<Successor>>& successors = m_successors.emplace();
        for (qsizetype q = 0; q < m_plan.count(); ++q) {
            const CTaskRecord& task = m_plan.at(q);
            for (const int number : task.m_preds.taskNo) {
                const qsizetype p = number > 0 ? m_plan.indexOfTaskNo(number) : -1;
                if (p < 0 || p == q)
                    continue;
                const int reportNo = m_plan.at(p).m_nReportNo;
                const auto& loaded = task.m_basePredReports;
                // A link counts as made here when the successor has no report number yet, or when
                // the predecessor's report isn't among its base ones: with a base of 12 and 15, a
                // link to report 20 is new.
                const bool madeInMine
                    = task.m_nReportNo <= 0 || std::find(loaded.begin(), loaded.end(), reportNo) == loaded.end();
                successors[p].push_back({ q, madeInMine });
            }
        }
    }
    // Gives tasks without successors something lasting to refer to, as the method returns a
    // reference.
    static const std::vector<Successor> kNone;
    const auto it = m_successors->constFind(pos);
    return it == m_successors->constEnd() ? kNone : *it;
}

bool DeletedInTheirs::linkedInMine(qsizetype pos) const
{
    const std::vector<Successor>& successors = successorsOf(pos);
    return std::any_of(successors.begin(), successors.end(), [](const Successor& s) { return s.madeInMine; });
}

QStringList DeletedInTheirs::linksMadeInMine(qsizetype pos) const
{
    QStringList words;
    for (const Successor& s : successorsOf(pos))
        if (s.madeInMine)
            words.append(named(s.pos) + QStringLiteral(" now follows it"));
    return words;
}

void DeletedInTheirs::setDeletedRecords(const QList<TaskListRecord>& records)
{
    m_deleted.clear();
    for (const TaskListRecord& r : records)
        m_deleted.insert(r.reportNo, r);
}

QString DeletedInTheirs::deletedBy(int reportNo) const
{
    const auto it = m_deleted.constFind(reportNo);
    const QString text = it == m_deleted.constEnd() ? QString() : deletedText(*it);
    // Covers both a report with no record and a record that yields no text.
    return text.isEmpty() ? QStringLiteral("deleted by another session") : text;
}

// gone holds the positions that would be deleted and may include pos itself. An empty result means
// there is nothing to warn about.
QStringList DeletedInTheirs::consequences(qsizetype pos, const std::vector<qsizetype>& gone) const
{
    const auto goes = [&gone](qsizetype p) { return std::find(gone.begin(), gone.end(), p) != gone.end(); };
    QStringList lines;

    QStringList after;
    // A successor that goes too is left out, since its link goes with it.
    for (const Successor& s : successorsOf(pos))
        if (!goes(s.pos))
            after.append(named(s.pos));
    if (!after.isEmpty())
        lines.append(QStringLiteral("linked after it: %1 (Yes keeps these links, No removes them)")
                         .arg(after.join(QStringLiteral(", "))));

    // The outline at Yes: the plan without the tasks that go, fitted.
    std::vector<qsizetype> staying;
    std::vector<int> levels;
    for (qsizetype p = 0; p < m_plan.count(); ++p)
        if (p == pos || !goes(p)) {
            staying.push_back(p);
            levels.push_back(m_plan.at(p).m_nLevel);
        }
    const std::vector<int> fitted = OutlineFit::fitted(levels);
    const auto i = static_cast<std::size_t>(std::find(staying.begin(), staying.end(), pos) - staying.begin());
    const CTaskRecord& task = m_plan.at(pos);
    // An unchanged level means the task keeps its place, so no summary is mentioned.
    if (fitted[i] != task.m_nLevel) {
        // The nearest summary above it that goes.
        qsizetype summary = -1;
        int level = task.m_nLevel;
        // Lowering level at each hit visits ancestors only. From level 3 with 3, 2, 2, 1 above,
        // nearest first, it stops at the first 2 and at the 1, and names the nearest of those that
        // goes.
        for (qsizetype p = pos - 1; p >= 0 && summary < 0 && level > 0; --p)
            if (m_plan.at(p).m_nLevel < level) {
                level = m_plan.at(p).m_nLevel;
                if (goes(p))
                    summary = p;
            }
        qsizetype under = -1;
        // The nearest staying task above with a smaller fitted level is the new parent; if there
        // is none, the task lands at the top.
        for (std::size_t j = i; j-- > 0 && under < 0;)
            if (fitted[j] < fitted[i])
                under = staying[j];
        if (summary >= 0)
            lines.append(QStringLiteral("its summary %1 is deleted too: Yes brings it back %2")
                             .arg(named(summary),
                                 under >= 0 ? QStringLiteral("under ") + named(under)
                                            : QStringLiteral("at the top of the outline")));
    }
    // Sub-tasks would follow directly at a deeper level: fitted levels 1, 2 still leave one, while
    // 1, 1 or the end of the list leave none.
    if (task.m_bSummary && (i + 1 == fitted.size() || fitted[i + 1] <= fitted[i]))
        lines.append(QStringLiteral("its sub-tasks are deleted too: Yes brings it back as a task of its own"));
    return lines;
}

QString DeletedInTheirs::named(qsizetype pos) const
{
    const CTaskRecord& task = m_plan.at(pos);
    return QStringLiteral("task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
}

} // namespace dravik
