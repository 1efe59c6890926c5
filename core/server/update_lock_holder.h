#pragma once

#include <QString>

namespace dravik {

class IQuorvex2;

// Who holds a project's update lock, as the server tells it: the user, the PC the lock was taken from
// and the moment it was taken. The server knows a client's machine only by the adapter address that
// opens each connection, so two machines are told apart by the address the PC's name carries.
struct UpdateLockHolder {
    // Unknown is never read as Free nor as a holder: a lock may be held, and by whom is not known.
    enum class Kind {
        Free, // the server said nobody holds the project
        Held, // the server named the holder
        Unknown // no answer, a refusal, a lock with no holder named, a flag the module could not read
    };

    Kind kind = Kind::Unknown;
    QString user;
    QString machine;
    qint64 since = 0; // seconds since 1970, by the server's clock
    int code = 0; // the GetLockStatus call's result

    // From what GetLockStatus handed back: the one reading of the answer.
    static UpdateLockHolder fromStatus(int result, const QString& user, const QString& machine, int since);
    // The one question who holds project, on client (a connection the caller may cut); Unknown when the
    // call itself failed.
    static UpdateLockHolder ask(
        IQuorvex2& client, const QString& project, const QString& userId, const QString& password);
    // The same for the session's project, user and server, on a client of its own.
    static UpdateLockHolder askForSession();
    // Why a question or a call about the lock failed, in the program's own words: an answer the module
    // could not read, or a number that has no sentence, is never shown as a number.
    static QString answerSentence(int code);
    // A lock's moment, in the one form every text of the program shows it.
    static QString momentText(qint64 since);

    bool held() const { return kind == Kind::Held; }
    // Whether both name the same lock: the same user, PC and moment.
    bool sameLock(const UpdateLockHolder& other) const
    {
        return held() && other.held() && isUser(other.user) && since == other.since
            && machine.compare(other.machine, Qt::CaseInsensitive) == 0;
    }
    bool isUser(const QString& userId) const;
    // Whether the PC named carries this machine's adapter address, or another's. A name that carries
    // none cannot tell: it is neither, so nothing of this machine is released on it, and no save waits
    // on it as on another PC's.
    bool onThisMachine() const;
    bool onOtherMachine() const { return placed() && !onThisMachine(); }
    // Whether the PC named carries an adapter address, by which this program tells one PC from another.
    bool placed() const { return !adapterAddressIn(machine).isEmpty(); }
    // Held by userId from another machine: another program of the same user, which the server lets
    // through as its holder.
    bool otherMachineOf(const QString& userId) const { return held() && isUser(userId) && onOtherMachine(); }

    // The adapter address a PC's name carries, as twelve upper-case hex digits; empty when it carries none.
    static QString adapterAddressIn(const QString& machine);
    // This machine's adapter address, as adapterAddressIn gives it.
    static QString thisAdapterAddress();
};

} // namespace dravik
