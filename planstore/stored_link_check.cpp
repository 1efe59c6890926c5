/*
 * Words the links a plan cannot follow and joins them into one message. The note methods each add
 * a sentence to the links left out, findCircles adds one per circle, and message() puts each group
 * above its own explanation. Both lists only grow, so running findCircles twice on one object
 * would tell each circle twice.
 */
#include "planstore/stored_link_check.h"

#include "core/model/link_circles.h"
#include "core/model/task_list.h"
#include "core/model/task_record.h"

namespace dravik {

const QString StoredLinkCheck::kLead
    = QStringLiteral("Some predecessor links stored on the server for this plan cannot be followed:");
const QString StoredLinkCheck::kLeftOut = QStringLiteral(
    "The plan leaves these links out; the server keeps them until the plan is next saved, which removes them.");
const QString StoredLinkCheck::kCircleKept = QStringLiteral(
    "Links in a circle are kept, but no task is moved for them: change the predecessors of one of these tasks "
    "to end the circle.");

namespace {

QString named(const CTaskRecord& task)
{
    // The name is filled in last, so a "%1" typed into a task name is not taken for a placeholder.
    return QStringLiteral("task %1 \"%2\"").arg(task.m_nTaskNo).arg(task.m_strName);
}

QString capitalised(QString text)
{
    // An empty text has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

void StoredLinkCheck::noteSelf(const CTaskRecord& task)
{
    m_leftOut.append(capitalised(named(task)) + QStringLiteral(" is its own predecessor."));
}

void StoredLinkCheck::noteMissing(const CTaskRecord& task, int reportNo)
{
    // arg() applies to the literal alone, not to the joined text, so the task name in front of it
    // stays as it is.
    m_leftOut.append(
        capitalised(named(task)) + QStringLiteral(" follows record %1, which is no task of the plan.").arg(reportNo));
}

void StoredLinkCheck::noteSummary(const CTaskRecord& task, const CTaskRecord& predecessor)
{
    // Only the start of the sentence gets a capital: Summary task 4 "Build" follows task 7 "Test".
    const QString who = task.m_bSummary ? QStringLiteral("Summary ") + named(task) : capitalised(named(task));
    const QString whom = predecessor.m_bSummary ? QStringLiteral("summary ") + named(predecessor) : named(predecessor);
    m_leftOut.append(who + QStringLiteral(" follows ") + whom + QStringLiteral(", and a summary task has no links."));
}

void StoredLinkCheck::findCircles(const CTaskList& tasks)
{
    const LinkCircles circles(tasks);
    for (const std::vector<qsizetype>& circle : circles.circles()) {
        // A task naming itself is told as such already.
        if (circle.size() < 2)
            continue;
        QStringList names;
        for (qsizetype pos : circle)
            names.append(named(tasks.at(pos)));
        // Taken off so that it can follow "and": tasks 3, 5 and 8 give "Task 3 ..., task 5 ... and
        // task 8 ...". The size check above leaves at least one name to join.
        const QString last = names.takeLast();
        m_circles.append(capitalised(names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last)
            + QStringLiteral(" follow one another in a circle."));
    }
}

QString StoredLinkCheck::message() const
{
    // Without this the lead sentence would be returned alone, and the text would no longer be
    // empty for a plan with nothing to tell.
    if (m_leftOut.isEmpty() && m_circles.isEmpty())
        return QString();
    QStringList parts{ kLead };
    if (!m_leftOut.isEmpty())
        parts.append(m_leftOut.join(u'\n') + u'\n' + kLeftOut);
    if (!m_circles.isEmpty())
        parts.append(m_circles.join(u'\n') + u'\n' + kCircleKept);
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace dravik
