#pragma once

#include <QString>

namespace dravik {

// Who holds a project's update lock, as the server tells it: the user, the PC the lock was taken from
// and the moment it was taken. The server knows a client's machine only by the adapter address that
// opens each connection, so two machines are told apart by the address the PC's name carries.
struct UpdateLockHolder {
    enum class Kind {
        Free, // nobody holds the project
        Held,
        Unknown // the server did not say (no answer, a refusal): code() of the call says why
    };

    Kind kind = Kind::Unknown;
    QString user;
    QString machine;
    qint64 since = 0; // seconds since 1970, by the server's clock
    int code = 0; // the GetLockStatus call's result

    // From what GetLockStatus handed back.
    static UpdateLockHolder fromStatus(int result, const QString& user, const QString& machine, int since);

    bool held() const { return kind == Kind::Held; }
    bool isUser(const QString& userId) const;
    // Whether the PC named is this machine. A name that carries no adapter address can't tell
    // machines apart, and counts as this one.
    bool onThisMachine() const;
    // Held by userId from another machine: another program of the same user, which the server lets
    // through as its holder.
    bool otherMachineOf(const QString& userId) const { return held() && isUser(userId) && !onThisMachine(); }

    // The adapter address a PC's name carries, as twelve upper-case hex digits; empty when it carries none.
    static QString adapterAddressIn(const QString& machine);
    // This machine's adapter address, as adapterAddressIn gives it.
    static QString thisAdapterAddress();
};

} // namespace dravik
