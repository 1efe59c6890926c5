/*
 * Holds the table of chart colours and reads or writes one entry at a time in the program's
 * settings. Nothing is cached, so a read sees what was last stored.
 */
#include "settings/color_settings.h"

#include "core/files/program_settings.h"

#include <QSettings>

namespace dravik {

namespace {
constexpr int kLavender = 15314868; // red 180, green 175, blue 233
}

// Defaults unpack from the low byte: 8421440 is 64 + 128 * 256 + 128 * 65536, so red 64, green
// 128, blue 128. Changing a key orphans the colour stored under it.
const std::array<ColorSettings::Entry, 10> ColorSettings::kEntries = { {
    { 1283, "General", "Task Color", kLavender },
    { 1285, "Status bar", "Fill Color", 8421440 },
    { 1284, "Stalled", "Stalled Color", kLavender },
    { 1066, "Awaiting Data", "AwaitData Color", kLavender },
    { 1067, "Postponed", "postponed Color", kLavender },
    { 1068, "Obsolete", "obsolete Color", kLavender },
    { 1069, "Others", "Others Color", kLavender },
    { 1286, "MileStone Tasks", "milestone Color", 55040 },
    { 1287, "Predecessor Lines", "predlines Color", 0 },
    { 1288, "Critical Path Lines", "criticalpath Color", 255 },
} };

int ColorSettings::read(const Entry& entry)
{
    bool ok = false;
    const int value = ProgramSettings::open()
                          .value(QStringLiteral("ColorList/") + QLatin1String(entry.key), entry.defaultColorRef)
                          .toInt(&ok);
    // The default passed to value() covers only a missing key; this one covers stored text that
    // isn't a number.
    return ok ? value : entry.defaultColorRef;
}

void ColorSettings::write(const Entry& entry, int colorRef)
{
    ProgramSettings::open().setValue(QStringLiteral("ColorList/") + QLatin1String(entry.key), colorRef);
}

} // namespace dravik
