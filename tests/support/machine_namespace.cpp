/*
 * Runs a program in a network namespace of its own and carries its connections out through a Unix
 * socket. The constructor listens on that socket and starts the accepting thread; start() then
 * launches unshare, a shell that sets up the adapter, the relay program and at last the program
 * itself, each replacing the one before. Each connection that the relay makes to the socket is
 * paired with a new one to the target port and pumped by a thread of its own. The destructor stops
 * the accepting thread first and then waits for the pumps.
 */
#include "tests/support/machine_namespace.h"

#include "tests/support/loopback_socket.h"
#include "tests/support/socket_pump.h"

#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// Only the folders listed are searched, not PATH, so a tool in an administrator's folder is found
// for an ordinary user too; an empty string means it is in none of them.
QString ipTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("ip"),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin") });
}

QString unshareTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("unshare"),
        { QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
}

// Makes the namespace's adapter and brings up its loopback, then becomes the rest of its arguments.
// $1 is the ip tool, $2 the adapter address.
const char* const kMakeAdapter = "ip=\"$1\"; mac=\"$2\"; shift 2; "
                                 "\"$ip\" tuntap add dev pc0 mode tap && \"$ip\" link set pc0 address \"$mac\" && "
                                 "\"$ip\" link set pc0 up && \"$ip\" link set lo up && exec \"$@\"";

// Cuts the address into upper-case pairs: "02bb00000c0c" with ':' gives "02:BB:00:00:0C:0C". A
// last digit without a partner would be left out.
QString colonPairs(const QString& adapter, QChar joint)
{
    QStringList pairs;
    for (int i = 0; i + 1 < adapter.size(); i += 2)
        pairs << adapter.mid(i, 2).toUpper();
    return pairs.join(joint);
}

} // namespace

MachineNamespace::MachineNamespace(std::uint16_t targetPort, const QString& adapter)
    : m_targetPort(targetPort)
    , m_adapter(adapter)
    , m_socketPath((m_folder.path() / "pc.sock").string())
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path is a small fixed array, and the comparison with >= also keeps room for the closing
    // null that strcpy writes.
    if (m_socketPath.size() >= sizeof addr.sun_path)
        throw std::runtime_error("MachineNamespace: the socket's path is too long");
    std::strcpy(addr.sun_path, m_socketPath.c_str());
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listener, 64) != 0)
        throw std::runtime_error("MachineNamespace: cannot listen on " + m_socketPath);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

MachineNamespace::~MachineNamespace()
{
    // The flag goes up before the shutdown, so that the accept call woken by it finds the flag set
    // and the loop returns. Once the accepting thread is joined nothing else changes m_pumps, and
    // the list can be walked without a lock; the pumps see the same flag.
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    ::close(m_listener);
    for (Pump& pump : m_pumps)
        pump.thread.join();
}

void MachineNamespace::acceptLoop()
{
    while (!m_stopping) {
        const int inside = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (inside < 0) {
            if (m_stopping)
                return;
            continue;
        }
        // A race makes thousands of connections: the ended ones go as new ones come.
        for (auto it = m_pumps.begin(); it != m_pumps.end();) {
            if (it->done.load()) {
                it->thread.join();
                it = m_pumps.erase(it);
            } else {
                ++it;
            }
        }
        // With nothing listening on the target port, the program's connection is closed and the
        // loop goes on to the next one.
        const int outside = connectToLoopback(m_targetPort);
        if (outside < 0) {
            ::close(inside);
            continue;
        }
        // The thread keeps a reference to its entry, which holds because a std::list never moves
        // its elements when others are added or erased.
        Pump& pump = m_pumps.emplace_back();
        pump.inside = inside;
        pump.outside = outside;
        pump.thread = std::thread([this, &pump] {
            pumpBothWays(pump.inside, pump.outside, m_stopping);
            ::close(pump.inside);
            ::close(pump.outside);
            // Set last, after both sockets are closed, so the accepting thread's join on a
            // finished pump has next to nothing to wait for.
            pump.done = true;
        });
    }
}

QString MachineNamespace::unavailableReason()
{
    // The probe runs once per process, and later calls return the stored answer.
    static const QString reason = [] {
        const QString ip = ipTool();
        const QString unshare = unshareTool();
        if (ip.isEmpty() || unshare.isEmpty())
            return QStringLiteral("the tools ip and unshare are not both installed");
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // Tries the step most likely to be refused: -r maps the user to root in a new user
        // namespace and -n adds a network namespace, where the tap device is made. Both vanish
        // when the probe ends.
        probe.start(unshare,
            { QStringLiteral("-rn"), ip, QStringLiteral("tuntap"), QStringLiteral("add"), QStringLiteral("dev"),
                QStringLiteral("pc0"), QStringLiteral("mode"), QStringLiteral("tap") });
        if (!probe.waitForFinished(30000)) {
            probe.kill();
            probe.waitForFinished();
            return QStringLiteral("making a network namespace did not end");
        }
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return QStringLiteral("this machine lets no test make a network namespace with a tap device: ")
                + QString::fromLocal8Bit(probe.readAll()).trimmed();
        return QString();
    }();
    return reason;
}

void MachineNamespace::start(QProcess& process, const QString& program, const QStringList& arguments) const
{
    // The "sh" after the script becomes its $0, the ip tool $1 and the address $2. After the
    // script's shift 2, "$@" is the relay, the socket path, the program and its arguments, which
    // is the order the relay expects. As every step is an exec, the process that QProcess started
    // ends up being the program.
    QStringList all{ QStringLiteral("-rn"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QString::fromLatin1(kMakeAdapter), QStringLiteral("sh"), ipTool(), colonPairs(m_adapter, u':'),
        QStringLiteral(NAMESPACE_RELAY_PATH), QString::fromStdString(m_socketPath), program };
    all += arguments;
    process.start(unshareTool(), all);
}

QString MachineNamespace::name() const
{
    return colonPairs(m_adapter, u'-');
}

} // namespace testsupport
