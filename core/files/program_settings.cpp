#include "core/files/program_settings.h"

#include "core/files/text_store.h"
#include "platform/file/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The most a lock file of Qt's holds: a process id, a program name and a machine name.
constexpr qint64 kMostLockBytes = 4096;

// How long Qt's lock file lets a lock it cannot test stand before it takes it as stale (QLockFile's
// own default, which QSettings keeps).
constexpr qint64 kStaleLockSeconds = 30;

// Who holds the lock file at path now.
struct LockHolder {
    enum class Kind {
        Nobody, // none, or one Qt takes away as stale: a process gone, a lock too old to test
        HereNow, // a process of this machine that runs now: Qt waits for it
        ElsewhereNow, // another machine's, younger than Qt's stale time: Qt would wait for it
    };
    Kind kind = Kind::Nobody;
    QString host;
    qint64 ageSeconds = 0;
};

LockHolder holderOf(const QString& path, const struct stat& st)
{
    // Looked at as a regular file of one name just before; a pipe put there since must not hold us.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(kMostLockBytes, Qt::Uninitialized);
    const ssize_t got = ::read(fd, bytes.data(), std::size_t(bytes.size()));
    ::close(fd);
    bytes.resize(got > 0 ? qsizetype(got) : 0);
    const QList<QByteArray> lines = bytes.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).toLongLong(&isNumber);
    if (!isNumber || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return {};
    const QString host = QString::fromUtf8(lines.value(2));
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        // Its process can't be asked from here: as Qt does, the lock holds until it is old.
        const qint64 age = std::max<qint64>(0, qint64(std::time(nullptr)) - qint64(st.st_mtime));
        if (age >= kStaleLockSeconds)
            return {};
        return LockHolder{ LockHolder::Kind::ElsewhereNow, host, age };
    }
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
        return LockHolder{ LockHolder::Kind::HereNow, host, 0 };
    return {};
}

// Why Qt's lock beside the settings file would hold a write of them up, or an empty text. Qt reads
// what stands there and waits on it: a pipe or a link to one forever, a lock of another machine or of
// a run gone for half a minute. A lock of nobody's now is taken away, as Qt itself would take it
// after that wait. A fresh lock of another machine that shares this folder is that machine's write
// of the settings: never taken from it, and not waited for either (the window would stand still).
std::string lockRefusal(const QString& place)
{
    const QString lockPath = place + QStringLiteral(".lock");
    const std::string lock = QFile::encodeName(lockPath).toStdString();
    const platform::FilePlace checked = platform::placeToWrite(lock, platform::FileOwner::Program);
    if (!checked.refusal.empty())
        return checked.refusal;
    struct stat st { };
    if (::lstat(lock.c_str(), &st) != 0)
        return std::string();
    const LockHolder holder = holderOf(lockPath, st);
    if (holder.kind == LockHolder::Kind::ElsewhereNow)
        return QStringLiteral("the machine %1 is writing these settings (its lock is %2 seconds old)")
            .arg(holder.host)
            .arg(holder.ageSeconds)
            .toLocal8Bit()
            .toStdString();
    if (holder.kind == LockHolder::Kind::Nobody && ::unlink(lock.c_str()) != 0 && errno != ENOENT)
        return std::strerror(errno);
    return std::string();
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
    const std::string lockRefused = checked.refusal.empty() ? lockRefusal(place) : std::string();
    if (checked.refusal.empty() && lockRefused.empty())
        return QSettings(format, QSettings::UserScope, organization, application);
    bool made = false;
    const QString standIn = standIns().make(place, &made);
    if (made)
        TextStore::tellWriteFailure(checked.refusal.empty() ? place + QStringLiteral(".lock") : place,
            QString::fromLocal8Bit(checked.refusal.empty() ? lockRefused.c_str() : checked.refusal.c_str())
                + QStringLiteral("\nThe settings of this session start from their defaults and are not kept."));
    return QSettings(standIn, format);
}

} // namespace dravik
