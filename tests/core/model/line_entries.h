#pragma once

#include "core/model/shared_record_merge.h"

namespace dravik {

// A record's entries as "key=value" lines, for cases that read at a glance.
inline RecordEntries lineEntries()
{
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
            list.append(RecordEntry{ line.section(u'=', 0, 0), line.section(u'=', 1) });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        QString text;
        for (const RecordEntry& e : list)
            text += e.key + u'=' + e.text + u'\n';
        return text;
    };
    return entries;
}

} // namespace dravik
