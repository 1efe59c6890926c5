/*
 * Sorts out the server's project records by id prefix, client type and the locked and hidden
 * flags. The login list applies the stricter test and then sorts, while the automatic pick at
 * start-up applies the looser one.
 */
#include "shell/project_choice.h"

#include <algorithm>

namespace dravik {

bool ProjectChoice::isPlanOfThisProgram(const ProjectDetailsRecord& record)
{
    return !record.projectId.startsWith(QLatin1Char('*')) && record.clientType == 'a';
}

bool ProjectChoice::isUsable(const ProjectDetailsRecord& record)
{
    return isPlanOfThisProgram(record) && record.locked != 'y' && record.hidden != 'y';
}

QStringList ProjectChoice::usableIds(const QList<ProjectDetailsRecord>& records)
{
    QStringList ids;
    for (const ProjectDetailsRecord& r : records)
        if (isUsable(r))
            ids.append(r.projectId);
    // Ids that differ just in letter case keep the order of the records.
    std::stable_sort(ids.begin(), ids.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return ids;
}

// Locked and hidden plans count too, so one usable plan beside a locked one gives an empty result.
QString ProjectChoice::onlyPlan(const QList<ProjectDetailsRecord>& records)
{
    QString found;
    int count = 0;
    for (const ProjectDetailsRecord& r : records)
        if (isPlanOfThisProgram(r)) {
            ++count;
            found = r.projectId;
        }
    return count == 1 ? found : QString();
}

int ProjectChoice::selectIndex(const QStringList& ids, const QString& current)
{
    if (ids.isEmpty())
        return -1;
    const int n = static_cast<int>(ids.size());
    // With three ids the indexes tried are 1, 2, 0; with a single id, 1 % 1 gives 0.
    for (int step = 1; step <= n; ++step) {
        const int i = step % n;
        if (ids[i].startsWith(current, Qt::CaseInsensitive))
            return i;
    }
    return 0;
}

} // namespace dravik
