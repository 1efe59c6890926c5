/*
 * Builds the sorted, lower-case server list for the dialog with one entry preselected, and checks
 * a typed server and port before they are taken. The text checks build on each other: refusal
 * catches missing input itself and leaves the range to port.
 */
#include "settings/server_choice.h"

namespace dravik {

const QString ServerChoice::kChooseServer
    = QStringLiteral("Please choose one of the servers and set the port number (default port number is 6900)");
const QString ServerChoice::kPortRange = QStringLiteral("The port number must lie between 1 and 65535");

ServerChoice::Offer ServerChoice::offer(const QStringList& found, const QString& currentHost)
{
    Offer o;
    for (const QString& name : found)
        o.entries.append(name.toLower());
    o.entries.sort();
    const QString host = currentHost.toLower();
    // The first match in sorted order wins: host "alpha" selects "alpha.lan" if that comes first,
    // and is then not added itself.
    for (const QString& entry : o.entries)
        if (!host.isEmpty() && entry.startsWith(host, Qt::CaseInsensitive)) {
            o.selected = entry;
            return o;
        }
    // An empty list stays empty: the user types a server.
    if (!o.entries.isEmpty() && !host.isEmpty()) {
        o.entries.append(host);
        o.entries.sort();
        o.selected = host;
    }
    return o;
}

std::optional<int> ServerChoice::port(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<QString> ServerChoice::refusal(const QString& server, const QString& portText)
{
    bool ok = false;
    // "0" or "abc" therefore asks for a server and port, while "70000" or "-5" gets the range
    // message.
    const qlonglong value = portText.trimmed().toLongLong(&ok);
    // Text that is no number reads as 0.
    if (server.trimmed().isEmpty() || !ok || value == 0)
        return kChooseServer;
    if (!port(portText))
        return kPortRange;
    return std::nullopt;
}

} // namespace dravik
