/*
 * Keeps risk log events on disk, one file each, until they are dropped. keep checks an event, puts
 * its place in front of it with format and creates a new file; events finds the files of the same
 * place by name, takes them apart with parse and returns them in the order of their names; drop
 * removes one. namePrefix ties the two sides together: it must give the same text when writing and
 * when looking. Both the name and the place inside a file must match before an event is returned.
 */
#include "core/files/pending_risk_log_events.h"

#include "core/files/text_store.h"
#include "core/session.h"
#include "platform/file/private_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <atomic>

#include <unistd.h>

namespace dravik {

namespace {

const QString kEventOpen = QStringLiteral("<RISK>\n");
const QString kEventEnd = QStringLiteral("<ENDRISK>\n");
const QString kSuffix = QStringLiteral(".event");

// The fields of the place, in the order they are written; each is required.
const char* const kFields[] = { "server", "port", "project", "user" };

// Percent-encoding turns a line break into %0A, so a value can neither start a new line nor fake
// the blank line that ends the head; "a b" becomes "a%20b".
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

bool sameHost(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool samePlace(const PendingRiskLogEvents::Place& a, const PendingRiskLogEvents::Place& b)
{
    // Host and user are compared without case, the project with it. namePrefix lowers the same
    // two, so a change here must be made there as well.
    return sameHost(a.host, b.host) && a.port == b.port && a.project == b.project
        && a.userId.compare(b.userId, Qt::CaseInsensitive) == 0;
}

// One event as the log holds it, and nothing that would end the log or another event early: its
// opening and end tags only where an event has them, and no tag of the log itself.
bool isOneEvent(const QString& text)
{
    if (!text.startsWith(kEventOpen) || !text.endsWith(kEventEnd) || text.size() < kEventOpen.size() + kEventEnd.size())
        return false;
    const QString inside = text.mid(kEventOpen.size(), text.size() - kEventOpen.size() - kEventEnd.size());
    // An event with nothing inside is refused. The log's tag is searched without its opening
    // bracket, so a longer tag ending the same way is caught too.
    return inside.startsWith(u'<') && inside.endsWith(QStringLiteral(">\n")) && !inside.contains(kEventOpen)
        && !inside.contains(QStringLiteral("<ENDRISK>")) && !inside.contains(QStringLiteral("RISKLOG_DB>"));
}

} // namespace

PendingRiskLogEvents::PendingRiskLogEvents(Place place, QString folder)
    : m_place(std::move(place))
    , m_folder(std::move(folder))
{
}

PendingRiskLogEvents PendingRiskLogEvents::ofSession()
{
    const Session& s = session();
    return PendingRiskLogEvents(Place{ s.serverHost, s.serverPort, s.project, s.userId });
}

QString PendingRiskLogEvents::defaultFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    const QString folder = data + QStringLiteral("/dravik/risk-log");
    // Made private from the start; a folder in its place that another account could read or fill, or a
    // link that leads elsewhere, is not used.
    if (!platform::makePrivateFolders(QFile::encodeName(folder).toStdString()))
        return QString();
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return QString();
    constexpr QFileDevice::Permissions kOwnerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // A folder of mode 0755 is narrowed to 0700; when that fails it is not used.
    if ((QFile::permissions(folder) & kOthers) && !QFile::setPermissions(folder, kOwnerOnly))
        return QString();
    return folder;
}

QString PendingRiskLogEvents::namePrefix() const
{
    // From a digest, so that no server or project name can lead the file elsewhere.
    const QString key
        = format(Place{ m_place.host.toLower(), m_place.port, m_place.project, m_place.userId.toLower() }, QString());
    // 24 hex digits are 96 bits of the digest; events still compares the place written in the
    // file.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24))
        + u'-';
}

std::optional<PendingRiskLogEvents::Event> PendingRiskLogEvents::keep(const QString& eventText) const
{
    if (m_folder.isEmpty() || !isOneEvent(eventText))
        return std::nullopt;
    // Named by the moment it is kept, then the program and its count: the names sort as the events came.
    static std::atomic<int> count{ 0 };
    // Zero-padded to fixed widths so that sorting as text sorts by number: without it a count of
    // 10 would come before 9.
    const QString stamp = QStringLiteral("%1-%2-")
                              .arg(QDateTime::currentMSecsSinceEpoch(), 16, 10, QLatin1Char('0'))
                              .arg(static_cast<qint64>(::getpid()), 10, 10, QLatin1Char('0'));
    const QByteArray bytes = TextStore::encode(TextFile::PendingRiskLogEvent, format(m_place, eventText));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = m_folder + u'/' + namePrefix() + stamp
            + QStringLiteral("%1").arg(count.fetch_add(1) % 1000000, 6, 10, QLatin1Char('0')) + kSuffix;
        if (TextStore::create(TextFile::PendingRiskLogEvent, path, bytes))
            return Event{ path, eventText };
        // Another try makes sense only when the name was taken; with no file there, the write
        // itself failed, and a new name would hardly help.
        if (!QFileInfo::exists(path))
            return std::nullopt;
    }
    return std::nullopt;
}

QList<PendingRiskLogEvents::Event> PendingRiskLogEvents::events() const
{
    QList<Event> events;
    if (m_folder.isEmpty())
        return events;
    const QString prefix = namePrefix();
    QStringList names;
    // The prefix is hex digits and a dash, so it holds no wildcard of its own.
    QDirIterator files(m_folder, { prefix + u'*' + kSuffix }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (files.hasNext())
        names.append(files.nextFileInfo().fileName());
    // A directory lists its files in no set order; sorting first makes the limit below keep the
    // oldest.
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        // Counts events accepted, not names seen, so unreadable files do not use up the limit;
        // what is past it stays on disk.
        if (events.size() == kMostRead)
            break;
        const QString path = m_folder + u'/' + name;
        const std::optional<QString> text = TextStore::read(TextFile::PendingRiskLogEvent, path);
        const std::optional<Parsed> parsed = text ? parse(*text) : std::nullopt;
        if (parsed && samePlace(parsed->place, m_place))
            events.append(Event{ path, parsed->eventText });
    }
    return events;
}

void PendingRiskLogEvents::drop(const Event& event)
{
    QFile::remove(event.path);
}

QString PendingRiskLogEvents::format(const Place& place, const QString& eventText)
{
    return QStringLiteral("server=") + encoded(place.host) + QStringLiteral("\nport=") + QString::number(place.port)
        + QStringLiteral("\nproject=") + encoded(place.project) + QStringLiteral("\nuser=") + encoded(place.userId)
        + QStringLiteral("\n\n") + eventText;
}

std::optional<PendingRiskLogEvents::Parsed> PendingRiskLogEvents::parse(const QString& text)
{
    // The first blank line ends the head; later ones belong to the event.
    const qsizetype blank = text.indexOf(QStringLiteral("\n\n"));
    if (blank < 0)
        return std::nullopt;
    Parsed parsed;
    parsed.eventText = text.mid(blank + 2);
    if (!isOneEvent(parsed.eventText))
        return std::nullopt;
    const QStringList lines = text.left(blank).split(u'\n');
    if (lines.size() != int(std::size(kFields)))
        return std::nullopt;
    // Runs parallel to kFields, so both must change together; the null entry marks the port, the
    // one value read as a number.
    QString* const texts[] = { &parsed.place.host, nullptr, &parsed.place.project, &parsed.place.userId };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = QString::fromLatin1(kFields[i]) + u'=';
        if (!lines[i].startsWith(name))
            return std::nullopt;
        const QString value = lines[i].mid(name.size());
        if (texts[i]) {
            *texts[i] = QUrl::fromPercentEncoding(value.toUtf8());
            continue;
        }
        bool number = false;
        parsed.place.port = value.toInt(&number);
        // 0 and 65535 pass; an empty value fails in toInt.
        if (!number || parsed.place.port < 0 || parsed.place.port > 65535)
            return std::nullopt;
    }
    return parsed;
}

} // namespace dravik
