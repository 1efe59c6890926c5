#pragma once

#include "core/server/server_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// The versions of the project's plan as the server lists them. A name beginning with '*' is a
// version the user never sees; the one named "Baseline" (in any letter case) is the baseline.
class VersionList {
public:
    VersionList() = default;
    explicit VersionList(QList<VersionRecord> records);

    static bool isHidden(const QString& name) { return name.startsWith(QLatin1Char('*')); }

    const QList<VersionRecord>& records() const { return m_records; }
    bool isEmpty() const { return m_records.isEmpty(); }

    // The names the user may choose, in the server's order.
    QStringList visibleNames() const;
    bool hasBaseline() const;
    // The first version with exactly this name (letter case counts); null when there is none.
    const VersionRecord* find(const QString& name) const;

    // A time as the dialogs show it, "14 Dec 2026"; empty for a time of 0 or less.
    static QString formatTime(std::int32_t seconds);

private:
    QList<VersionRecord> m_records;
};

} // namespace dravik
