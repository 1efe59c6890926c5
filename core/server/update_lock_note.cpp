#include "core/server/update_lock_note.h"

#include "core/files/text_store.h"
#include "core/session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace dravik {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString digestOf(const UpdateLockPlace& place)
{
    const QByteArray key = QUrl::toPercentEncoding(place.host.toLower()) + '\n' + QByteArray::number(place.port) + '\n'
        + QUrl::toPercentEncoding(place.project) + '\n' + QUrl::toPercentEncoding(place.userId.toLower());
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

// The moment the system started a process, in its clock ticks since boot; 0 when it does not say.
qint64 startOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.read(4096);
    // The command name in parentheses may hold blanks and parentheses itself: the fields that follow
    // are counted from its last closing one. The start is the 22nd field, the 20th after it.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

QByteArray field(const QByteArray& name, const QString& value)
{
    return name + '=' + QUrl::toPercentEncoding(value) + '\n';
}

} // namespace

UpdateLockPlace UpdateLockPlace::ofSession()
{
    const Session& s = session();
    return { s.serverHost, s.serverPort, s.project, s.userId };
}

QString UpdateLockPlace::folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    const QString folder = data + QStringLiteral("/dravik/update-locks");
    // Created private from the start: another account of this machine can neither read the notes nor
    // hold a lock file open to keep this user's saves waiting.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, kOwnerOnly);
    }
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return QString();
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((QFile::permissions(folder) & kOthers) && !QFile::setPermissions(folder, kOwnerOnly))
        return QString();
    return folder;
}

QString UpdateLockPlace::machineLockPath() const
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : dir + u'/' + digestOf(*this) + QStringLiteral(".lock");
}

QString UpdateLockPlace::notePath() const
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : dir + u'/' + digestOf(*this) + QStringLiteral(".note");
}

ProgramIdentity ProgramIdentity::self()
{
    const qint64 pid = ::getpid();
    return { pid, startOf(pid) };
}

bool ProgramIdentity::runs() const
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    // Another program that was given the same process id later is not the one that wrote the note.
    const qint64 now = startOf(pid);
    return started == 0 || now == 0 || now == started;
}

QByteArray UpdateLockNote::format() const
{
    return field("server", place.host) + field("port", QString::number(place.port)) + field("project", place.project)
        + field("user", place.userId) + field("pid", QString::number(holder.pid))
        + field("started", QString::number(holder.started)) + field("taken", QString::number(taken))
        + field("machine", machine) + field("since", QString::number(since))
        + field("stage", QString::fromLatin1(UpdateLockLife::word(life.stage())));
}

std::optional<UpdateLockNote> UpdateLockNote::parse(const QByteArray& bytes)
{
    QHash<QByteArray, QString> value;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 && !line.isEmpty())
            return std::nullopt;
        if (eq > 0)
            value.insert(line.left(eq), QUrl::fromPercentEncoding(line.mid(eq + 1)));
    }
    // A note of an earlier build names no PC nor moment (read as a request whose grant was unseen), or
    // no stage: it is held once the PC and moment were seen, and watched before.
    bool ok = value.contains("server") && value.contains("project") && value.contains("user");
    const auto number = [&](const char* name, bool needed) {
        bool read = !needed && !value.contains(name);
        const qint64 n = read ? 0 : value.value(name).toLongLong(&read);
        ok = ok && read;
        return n;
    };
    bool portRead = false;
    UpdateLockNote note{ { value.value("server"), value.value("port").toInt(&portRead), value.value("project"),
                             value.value("user") },
        { number("pid", true), number("started", true) }, number("taken", true), value.value("machine"),
        number("since", false) };
    if (!ok || !portRead || note.holder.pid <= 0)
        return std::nullopt;
    const std::optional<UpdateLockStage> stage = UpdateLockLife::fromWord(value.value("stage").toLatin1());
    note.life = UpdateLockLife(stage.value_or(note.granted() ? UpdateLockStage::Held : UpdateLockStage::Watching));
    return note;
}

bool UpdateLockNote::write() const
{
    const QString path = place.notePath();
    return !path.isEmpty() && TextStore::writeBytes(TextFile::UpdateLockNote, path, format());
}

std::optional<UpdateLockNote> UpdateLockNote::read(const UpdateLockPlace& place)
{
    const QString path = place.notePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<QByteArray> bytes = TextStore::readBytes(TextFile::UpdateLockNote, path);
    if (!bytes)
        return std::nullopt;
    std::optional<UpdateLockNote> note = parse(*bytes);
    // A note of another place under the same name would be a digest's collision: not this place's.
    if (note
        && !(note->place.host.compare(place.host, Qt::CaseInsensitive) == 0 && note->place.port == place.port
            && note->place.project == place.project
            && note->place.userId.compare(place.userId, Qt::CaseInsensitive) == 0))
        return std::nullopt;
    return note;
}

bool UpdateLockNote::isHeldAs(const UpdateLockHolder& now) const
{
    if (!now.held() || !now.isUser(place.userId))
        return false;
    // A PC name that carries no adapter address cannot say it is this machine: never this request's.
    if (!granted())
        return now.onThisMachine();
    return now.since == since && now.machine.compare(machine.trimmed(), Qt::CaseInsensitive) == 0;
}

UpdateLockEvent UpdateLockNote::placing(const UpdateLockHolder& now) const
{
    if (now.kind == UpdateLockHolder::Kind::Unknown || (now.held() && now.isUser(place.userId) && !now.placed()))
        return UpdateLockEvent::Unknown;
    return isHeldAs(now) ? UpdateLockEvent::NamedAsNoted : UpdateLockEvent::NamedElsewhere;
}

namespace {

// Whether noted is the request of note, at whatever stage it was written.
bool sameRequest(std::optional<UpdateLockNote> noted, const UpdateLockNote& note)
{
    if (noted)
        noted->life = note.life;
    return noted && *noted == note;
}

} // namespace

void UpdateLockNote::removeIfStillNoted() const
{
    // A note was read, so its path is not empty.
    if (sameRequest(read(place), *this))
        QFile::remove(place.notePath());
}

void UpdateLockNote::keepIfStillNoted() const
{
    const std::optional<UpdateLockNote> noted = read(place);
    if (!noted || sameRequest(noted, *this))
        write();
}

} // namespace dravik
