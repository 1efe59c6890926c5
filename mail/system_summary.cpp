#include "mail/system_summary.h"

#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <optional>

#include "core/session.h"
#include "core/files/text_store.h"
#include "platform/registry/registry.h"

namespace dravik::mail {

namespace {

const QString kNotTaken = QStringLiteral("\tUser info not taken during installation\n");
constexpr int kMaxLine = 89;
constexpr qint64 kMaxMeminfoLine = 256;

QString rule(int n)
{
    return QString(n, QLatin1Char('-'));
}

// Total memory in megabytes, a part megabyte counting as one more; 0 when the system won't say.
qint64 memoryMegabytes()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    // A /proc file says it is at its end before it is read (its size is 0): read until no line comes.
    for (QByteArray line = meminfo.readLine(kMaxMeminfoLine); !line.isEmpty();
         line = meminfo.readLine(kMaxMeminfoLine)) {
        if (line.startsWith("MemTotal:")) {
            const qint64 bytes = line.mid(9).trimmed().split(' ').value(0).toLongLong() * 1024;
            return (bytes + 1048575) / 1048576;
        }
    }
    return 0;
}

} // namespace

void AppendSystemSummary(QString& text, const Session& session)
{
    text += QStringLiteral("\n\nCurrent Project Details : \n\t");
    text += QStringLiteral("logged in : ") + session.project + QStringLiteral("\n\t");
    text += QStringLiteral("\n\tWindows OS Type : ") + QSysInfo::prettyProductName() + QStringLiteral(" (")
        + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
    text += QStringLiteral("\n\nClient PC Configuration : ");
    text += QStringLiteral("\n\tNo. of Processors : ") + QString::number(QThread::idealThreadCount());
    text += QStringLiteral("\n\t") + QStringLiteral("Processor : ") + QSysInfo::currentCpuArchitecture();
    text += QStringLiteral("\n\tPrimary Memory : ") + QString::number(memoryMegabytes()) + QStringLiteral(" MB");
    // The mail address book lookup of the user's name has no counterpart here; the summary goes without.
}

void AppendInstallerUserInfo(QString& text)
{
    const auto folder = registry::Registry::getString(
        registry::Root::LocalMachine, "SOFTWARE\\Velmora\\Quorvex-nv\\InstallPath", "UserInfo");
    if (!folder) {
        text += kNotTaken;
        return;
    }
    appendInstallerFile(text, QString::fromStdString(*folder) + QStringLiteral("/userinfo.txt"));
}

void appendInstallerFile(QString& text, const QString& path)
{
    text += QStringLiteral("\n\n") + rule(51) + QStringLiteral("\nUser Information : \n");
    // Opened only as a regular file of a bounded size: a pipe in its place must not hold the form.
    const std::optional<QString> content = TextStore::read(TextFile::InstallerUserInfo, path);
    if (!content) {
        text += kNotTaken + QStringLiteral("\tResides in : ") + path;
        return;
    }
    QString rest = *content;
    rest.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype at = 0;
    // A line as the form's reader takes it: up to its end, and never more than kMaxLine characters.
    const auto readLine = [&rest, &at] {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'), at);
        const qsizetype length = std::min<qsizetype>(end < 0 ? rest.size() - at : end + 1 - at, kMaxLine);
        const QString line = rest.mid(at, length);
        at += length;
        return line;
    };
    static const char* const kKeys[] = { "[Name]", "[Tel]", "[Mail]", "[Fax]", "[Designation]", "[Country]",
        "[Company]", "[Organization Name]", "[Organization Involved]", "[Reason]", "[Know]" };
    struct Reported {
        const char* key;
        const char* label;
    };
    static const Reported kReported[]
        = { { "[Name]", "\n\tName : " }, { "[Mail]", "\n\tE - Mail : " }, { "[Designation]", "\n\tOccupation : " },
              { "[Country]", "\n\tCountry : " }, { "[Company]", "\n\tCompany : " } };
    while (at < rest.size()) {
        QString key = readLine();
        if (const qsizetype close = key.indexOf(QLatin1Char(']')); close >= 0)
            key.truncate(close + 1);
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == QLatin1String(k); }))
            return; // an unknown key ends the block at once, without its closing rule
        const QString value = readLine();
        for (const Reported& r : kReported)
            if (key == QLatin1String(r.key))
                text += QLatin1String(r.label) + value;
    }
    text += QStringLiteral("\n\n") + rule(51) + QStringLiteral("\n");
}

} // namespace dravik::mail
