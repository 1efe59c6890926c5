/*
 * Answers questions about a fixed list of version records by walking it from the front, so the
 * server's order decides which of several equal names is found.
 */
#include "versions/version_list.h"

#include "core/text/date_helpers.h"

#include <QDateTime>

namespace dravik {

VersionList::VersionList(QList<VersionRecord> records)
    : m_records(std::move(records))
{
}

QStringList VersionList::visibleNames() const
{
    QStringList names;
    for (const VersionRecord& r : m_records)
        if (!isHidden(r.name))
            names.append(r.name);
    return names;
}

bool VersionList::hasBaseline() const
{
    for (const VersionRecord& r : m_records)
        if (r.name.compare(QLatin1String("Baseline"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const VersionRecord* VersionList::find(const QString& name) const
{
    // The pointer returned points into m_records, so it is good only while this list lives
    // unchanged.
    for (const VersionRecord& r : m_records)
        if (r.name == name)
            return &r;
    return nullptr;
}

QString VersionList::formatTime(std::int32_t seconds)
{
    // Zero and negative times give no text, not a date around 1970.
    if (seconds <= 0)
        return QString();
    return FormatDate(QDateTime::fromSecsSinceEpoch(seconds), 1);
}

} // namespace dravik
