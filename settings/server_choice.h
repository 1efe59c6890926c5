#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// What the Configure Server dialog decides without its window: which servers it offers and which
// it selects, and whether a server and port may be taken.
class ServerChoice {
public:
    static const QString kChooseServer;
    static const QString kPortRange;

    // The combo's entries and selection when the dialog opens in full mode. found are the servers
    // the network answered with (any case); currentHost is the program's server.
    struct Offer {
        QStringList entries;
        QString selected; // empty: nothing selected
    };
    static Offer offer(const QStringList& found, const QString& currentHost);

    // The port a text gives: a number from 1 to 65535; nullopt otherwise.
    static std::optional<int> port(const QString& text);
    // Why the dialog must stay open (the message to show); nullopt when server and port may be taken.
    static std::optional<QString> refusal(const QString& server, const QString& portText);
};

} // namespace dravik
