#include "core/files/program_settings.h"

#include "core/files/text_store.h"
#include "platform/file/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace dravik {

namespace {

// A name no settings are kept under.
const QString kProbeOrganization = QStringLiteral("dravik settings place probe");

// Where Qt keeps the settings of organization and application: it says so only through settings it
// has opened, which reads their file (and waits forever on a pipe), so it is asked about a name
// nothing is kept under and the organization is put in that name's place.
QString qtPlace(QSettings::Format format, const QString& organization, const QString& application)
{
    const QString probed = QSettings(format, QSettings::UserScope, kProbeOrganization, application).fileName();
    const qsizetype at = probed.lastIndexOf(kProbeOrganization + QLatin1Char('/') + application);
    if (at < 0)
        return QString();
    return probed.left(at) + organization + probed.mid(at + kProbeOrganization.size());
}

// The settings of this run kept instead of a refused place's: each in the program's own private
// folder (mode 0700), which goes at the end of the run.
class StandIns {
public:
    // The stand-in already kept for place, or an empty text.
    QString find(const QString& place)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_files.value(place);
    }
    // A stand-in for place from now to the end of the run; made is false when another open made it.
    QString make(const QString& place, bool* made)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        *made = !m_files.contains(place);
        if (*made) {
            if (!m_folder)
                m_folder
                    = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("dravik-settings-XXXXXX")));
            // Without a folder of its own, a place nothing can ever be made at: the settings of the run
            // are then kept nowhere, never anywhere else.
            m_files.insert(place,
                m_folder->isValid() ? m_folder->filePath(QStringLiteral("settings-%1.conf").arg(m_files.size() + 1))
                                    : QStringLiteral("/proc/self/dravik-settings.conf"));
        }
        return m_files.value(place);
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QString, QString> m_files;
};

StandIns& standIns()
{
    static StandIns instance;
    return instance;
}

} // namespace

QSettings ProgramSettings::open()
{
    return open(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

QSettings ProgramSettings::open(const QString& organization, const QString& application)
{
    const QSettings::Format format = QSettings::defaultFormat();
    const QString place = qtPlace(format, organization, application);
    // A place once refused stays refused for the run, so that its settings hold from one open to the next.
    if (const QString standIn = standIns().find(place); !standIn.isEmpty())
        return QSettings(standIn, format);
    const platform::FilePlace checked
        = platform::placeToWrite(QFile::encodeName(place).toStdString(), platform::FileOwner::Program);
    if (checked.refusal.empty())
        return QSettings(format, QSettings::UserScope, organization, application);
    bool made = false;
    const QString standIn = standIns().make(place, &made);
    if (made)
        TextStore::tellWriteFailure(place,
            QString::fromLocal8Bit(checked.refusal.c_str())
                + QStringLiteral("\nThe settings of this session start from their defaults and are not kept."));
    return QSettings(standIn, format);
}

} // namespace dravik
