/*
 * Reads and writes two settings as text, opening the store anew in each call, so no value is
 * cached here. Reading falls back to a default when the text is no usable number; writing flushes
 * the store and reports whether that worked.
 */
#include "settings/advanced_settings.h"

#include "core/files/program_settings.h"

#include <QSettings>

namespace dravik {

const QString AdvancedSettings::kOrganization = QStringLiteral("Velmora");
const QString AdvancedSettings::kApplication = QStringLiteral("dvk");

namespace {

constexpr int kStartLimit = 2;

QString key(const char* name)
{
    return QStringLiteral("settings/") + QLatin1String(name);
}

// The program's other settings decide the format, so a test's or a distributor's choice holds here too.
QSettings store()
{
    return ProgramSettings::open(AdvancedSettings::kOrganization, AdvancedSettings::kApplication);
}

bool written(QSettings& settings)
{
    // setValue alone may leave the change in memory; the status tells about the file only after
    // this sync.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

int AdvancedSettings::startLimit()
{
    bool ok = false;
    const int limit = store().value(key("rlimit")).toString().toInt(&ok);
    return ok && limit >= 1 ? limit : kStartLimit;
}

bool AdvancedSettings::writeLimit(int limit)
{
    QSettings settings = store();
    settings.setValue(key("rlimit"), QString::number(limit));
    return written(settings);
}

bool AdvancedSettings::defaultPredecessor()
{
    // Text that isn't a number parses as 0, so a missing value or "true" counts as off.
    return store().value(key("defpred")).toString().toInt() == 1;
}

bool AdvancedSettings::writeDefaultPredecessor(bool on)
{
    QSettings settings = store();
    settings.setValue(key("defpred"), on ? QStringLiteral("1") : QStringLiteral("0"));
    return written(settings);
}

} // namespace dravik
