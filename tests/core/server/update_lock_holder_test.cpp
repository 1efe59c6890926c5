// Which lock the server names: the PC a lock was taken from is told apart by the adapter address its
// name carries, and a note keeps the PC and moment of the grant so that only that lock is released.
#include <gtest/gtest.h>

#include "core/server/update_lock_holder.h"
#include "core/server/update_lock_note.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/unreadable_answer.h"

namespace dravik {
namespace {

TEST(UpdateLockHolder, ThePcIsToldByTheAdapterAddressItsNameCarries)
{
    struct Case {
        const char* machine;
        const char* address;
    };
    const Case cases[] = {
        { "02-FC-00-00-00-01", "02FC00000001" },
        { "02:fc:00:00:00:01", "02FC00000001" },
        { "02fc00000001", "02FC00000001" },
        { "PC-7 (0A-1B-2C-3D-4E-5F)", "0A1B2C3D4E5F" },
        { "DESKTOP-ABC123", "" },
        { "", "" },
        { "02-FC-00-00-00-01-77", "" }, // seven pairs: not an adapter address
        { "X02FC00000001", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateLockHolder::adapterAddressIn(QString::fromLatin1(c.machine)), QString::fromLatin1(c.address))
            << c.machine;
}

// A PC name that carries no adapter address cannot tell machines apart: it is neither this machine nor
// another. Were it read as this one, a watch of this machine could release a lock it never took.
TEST(UpdateLockHolder, APcNameWithoutAnAddressIsNeitherThisMachineNorAnother)
{
    const QString here = UpdateLockHolder::thisAdapterAddress();
    ASSERT_EQ(here.size(), 12);
    const auto held = [](const QString& machine) {
        return UpdateLockHolder::fromStatus(ombrix::kServerOk, QStringLiteral("ann "), machine, 100);
    };
    EXPECT_TRUE(held(here).onThisMachine());
    EXPECT_FALSE(held(QStringLiteral("DESKTOP-ANN")).onThisMachine());
    EXPECT_FALSE(held(QStringLiteral("DESKTOP-ANN")).onOtherMachine());
    EXPECT_FALSE(held(QStringLiteral("DESKTOP-ANN")).otherMachineOf(QStringLiteral("ann")));
    const QString other = here.startsWith(u'0') ? QStringLiteral("12AA00000B0B") : QStringLiteral("02AA00000B0B");
    EXPECT_FALSE(held(other).onThisMachine());
    EXPECT_TRUE(held(other).otherMachineOf(QStringLiteral("ANN")));
    EXPECT_FALSE(held(other).otherMachineOf(QStringLiteral("bob")));
    EXPECT_EQ(UpdateLockHolder::fromStatus(ombrix::kProjectNotLocked, {}, {}, 0).kind, UpdateLockHolder::Kind::Free);
    EXPECT_EQ(UpdateLockHolder::fromStatus(ombrix::kReceiveFailed, {}, {}, 0).kind, UpdateLockHolder::Kind::Unknown);
}

// An answer that cannot be read is neither "free" nor anybody's lock, and no note takes it for its own.
TEST(UpdateLockHolder, AnAnswerThatCannotBeReadIsUnknownNeverFreeNorMine)
{
    const QString here = UpdateLockHolder::thisAdapterAddress();
    struct Case {
        const char* what;
        int result;
        const char* user;
        UpdateLockHolder::Kind kind;
    };
    const Case cases[] = {
        { "nobody holds it", ombrix::kProjectNotLocked, "", UpdateLockHolder::Kind::Free },
        { "a holder named", ombrix::kServerOk, "ann", UpdateLockHolder::Kind::Held },
        { "locked, no holder named", ombrix::kServerOk, "  ", UpdateLockHolder::Kind::Unknown },
        { "a flag the module cannot read", ombrix::kUnreadableAnswer, "", UpdateLockHolder::Kind::Unknown },
        { "no answer", ombrix::kReceiveFailed, "", UpdateLockHolder::Kind::Unknown },
        { "a refusal", ombrix::kNotAllowed, "", UpdateLockHolder::Kind::Unknown },
    };
    UpdateLockNote note;
    note.place = { QStringLiteral("host"), 6900, QStringLiteral("Demo"), QStringLiteral("ann") };
    note.holder = { 42, 7 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UpdateLockHolder now = UpdateLockHolder::fromStatus(c.result, QString::fromLatin1(c.user), here, 1001);
        EXPECT_EQ(now.kind, c.kind);
        EXPECT_EQ(note.isHeldAs(now), c.kind == UpdateLockHolder::Kind::Held);
    }
}

TEST(UpdateLockNote, AGrantedNoteNamesOnlyTheLockOfItsPcAndMoment)
{
    const QString here = UpdateLockHolder::thisAdapterAddress();
    UpdateLockNote note;
    note.place = { QStringLiteral("host"), 6900, QStringLiteral("Demo"), QStringLiteral("ann") };
    note.holder = { 42, 7 };
    note.taken = 1000;
    const auto held = [](const QString& user, const QString& machine, int since) {
        return UpdateLockHolder::fromStatus(ombrix::kServerOk, user, machine, since);
    };
    // Not seen granted: any lock of the user from this machine may be the one it asked for.
    EXPECT_TRUE(note.isHeldAs(held(QStringLiteral("ANN"), here, 1001)));
    EXPECT_FALSE(note.isHeldAs(held(QStringLiteral("ann"), QStringLiteral("12-AA-00-00-0B-0B"), 1001)));
    EXPECT_FALSE(note.isHeldAs(held(QStringLiteral("bob"), here, 1001)));
    EXPECT_FALSE(note.isHeldAs(held(QStringLiteral("ann"), QStringLiteral("DESKTOP-ANN"), 1001)));
    EXPECT_FALSE(note.isHeldAs(UpdateLockHolder::fromStatus(ombrix::kProjectNotLocked, {}, {}, 0)));

    note.machine = here;
    note.since = 1001;
    EXPECT_TRUE(note.isHeldAs(held(QStringLiteral("ann"), here, 1001)));
    // Taken again since, by this user from this machine or another: no longer the noted lock.
    EXPECT_FALSE(note.isHeldAs(held(QStringLiteral("ann"), here, 1002)));
    EXPECT_FALSE(note.isHeldAs(held(QStringLiteral("ann"), QStringLiteral("12-AA-00-00-0B-0B"), 1001)));
}

TEST(UpdateLockNote, ANoteReadsBackWholeAndAnOlderNoteReadsAsNotSeenGranted)
{
    UpdateLockNote note;
    note.place = { QStringLiteral("host"), 6900, QStringLiteral("Demo %"), QStringLiteral("ann") };
    note.holder = { 42, 7 };
    note.taken = 1000;
    note.machine = QStringLiteral("02-FC-00-00-00-01");
    note.since = 1001;
    const std::optional<UpdateLockNote> read = UpdateLockNote::parse(note.format());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, note);

    const QByteArray older = "server=host\nport=6900\nproject=Demo\nuser=ann\npid=42\nstarted=7\ntaken=1000\n";
    const std::optional<UpdateLockNote> old = UpdateLockNote::parse(older);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->granted());
    EXPECT_TRUE(old->machine.isEmpty());
}

} // namespace
} // namespace dravik
