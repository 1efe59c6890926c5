/*
 * Reads the chart's colours from the settings and picks a bar's colour by task status. Reading
 * starts from the struct's defaults and replaces only those with a usable stored value, so a
 * colour is there for whatever status is asked.
 */
#include "gantt/gantt_palette.h"

namespace dravik::gantt {

namespace {

// Returns the fallback for a missing, non-numeric or negative value and for one above 0xFFFFFF.
// For example 16711680 is 0xFF0000, which gives red 0, green 0 and blue 255.
QColor fromColorRef(const QVariant& stored, const QColor& fallback)
{
    bool ok = false;
    const qlonglong value = stored.toLongLong(&ok);
    if (!stored.isValid() || !ok || value < 0 || value > 0xFFFFFF)
        return fallback;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

GanttPalette GanttPalette::fromSettings(QSettings& settings)
{
    GanttPalette p;
    settings.beginGroup(QStringLiteral("ColorList"));
    const std::pair<const char*, QColor*> entries[] = {
        { "Task Color", &p.task },
        { "Fill Color", &p.fill },
        { "Stalled Color", &p.stalled },
        { "AwaitData Color", &p.awaitingData },
        { "postponed Color", &p.postponed },
        { "obsolete Color", &p.obsolete },
        { "Others Color", &p.others },
        { "milestone Color", &p.milestone },
        { "predlines Color", &p.links },
        { "criticalpath Color", &p.critical },
    };
    // Each colour serves as its own fallback before it is overwritten.
    for (const auto& [key, colour] : entries)
        *colour = fromColorRef(settings.value(QString::fromLatin1(key)), *colour);
    settings.endGroup();
    return p;
}

QColor GanttPalette::barColour(int status) const
{
    switch (status) {
    case 14:
        return stalled;
    case 15:
        return awaitingData;
    case 16:
        return postponed;
    case 17:
        return obsolete;
    case 19:
        return others;
    default:
        return task;
    }
}

} // namespace dravik::gantt
