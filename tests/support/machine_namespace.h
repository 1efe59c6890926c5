#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <list>
#include <thread>

#include "tests/support/temp_dir.h"

namespace testsupport {

// Another PC for a program under test: the program runs in a network namespace of its own, whose only
// adapter (a tap device) carries the address given, so the program finds that address as a PC of its
// own would. The namespace reaches nothing outside; its own 127.0.0.1 is carried over a Unix socket in
// a temporary folder of this object to targetPort on the test's loopback, where the stand-in or a relay
// in front of it listens.
class MachineNamespace {
public:
    // adapter: twelve hex digits.
    explicit MachineNamespace(std::uint16_t targetPort, const QString& adapter = QStringLiteral("02BB00000C0C"));
    ~MachineNamespace();
    MachineNamespace(const MachineNamespace&) = delete;
    MachineNamespace& operator=(const MachineNamespace&) = delete;

    // Why this machine lets no test make such a namespace (no user namespaces, no tap devices); empty
    // when it does.
    static QString unavailableReason();

    // The argument a program is given in place of the server's port: the port the namespace's own
    // loopback is carried from.
    static QString portArgument() { return QStringLiteral("{port}"); }
    // Starts program with arguments in the namespace; its id, input and output are the program's own.
    void start(QProcess& process, const QString& program, const QStringList& arguments) const;
    // The PC's name as the server names it: the adapter address in pairs joined by '-'.
    QString name() const;

private:
    void acceptLoop();

    std::uint16_t m_targetPort;
    QString m_adapter;
    TempDir m_folder;
    std::string m_socketPath;
    int m_listener = -1;
    std::atomic<bool> m_stopping{ false };
    std::thread m_acceptor;
    // A connection carried: its two sockets, closed by its pump when it ends, and whether it has.
    struct Pump {
        int inside = -1;
        int outside = -1;
        std::atomic<bool> done{ false };
        std::thread thread;
    };
    std::list<Pump> m_pumps;
};

} // namespace testsupport
