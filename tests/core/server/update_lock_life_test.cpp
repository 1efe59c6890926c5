// The update lock's life as one table: each way a lock could be lost, freed under another user, or left
// held in silence is a row here, and an event no row allows moves nothing.
#include <gtest/gtest.h>

#include "core/server/update_lock_life.h"
#include "core/server/update_lock_note.h"
#include "core/server/update_lock_request.h"

#include <QFile>

#include <set>
#include <utility>

namespace dravik {
namespace {

using Stage = UpdateLockStage;
using Event = UpdateLockEvent;

// One expected move: in stage `from`, `event` leads to `to`. A row whose `to` equals `from` is
// still an accepted move, as with Releasing and Refused, so staying in place and being refused are
// two different results.
struct Row {
    const char* what;
    Stage from;
    Event event;
    std::optional<Stage> to; // nullopt: refused
};

// Chosen stage and event pairs rather than the full product of both. The stage matters as much as
// the event: Unknown sends Granted to Watching but Held to Releasing, and NamedElsewhere ends a
// Granted, Releasing or Stuck life as Released, while a Held one still goes through Releasing.
const Row kRows[] = {
    { "a grant whose holder is named as this PC and moment is held", Stage::Granted, Event::NamedAsNoted, Stage::Held },
    { "a grant the server cannot say the holder of writes nothing and is watched", Stage::Granted, Event::Unknown,
        Stage::Watching },
    { "a grant another PC of this user holds now is that PC's: asked again", Stage::Granted, Event::NamedElsewhere,
        Stage::Released },
    { "a lock answered locked with no holder named is never released as this program's", Stage::Releasing,
        Event::Unknown, Stage::Releasing },
    { "a release that is refused is tried again", Stage::Releasing, Event::Refused, Stage::Releasing },
    { "a lock another holder took since is theirs", Stage::Releasing, Event::NamedElsewhere, Stage::Released },
    { "before the writes, a grant no longer named writes nothing and is given back", Stage::Held, Event::NamedElsewhere,
        Stage::Releasing },
    { "before the writes, an answer that cannot be read writes nothing", Stage::Held, Event::Unknown,
        Stage::Releasing },
    { "a late grant is kept while a write it may have replaced may still land", Stage::Watching, Event::NamedAsNoted,
        Stage::Watching },
    { "a refused request leaves nothing to give back", Stage::Asked, Event::Refused, Stage::Released },
    { "an unseen answer is watched", Stage::Asked, Event::AnswerUnseen, Stage::Watching },
    { "a release out of attempts is stuck, and said so", Stage::Releasing, Event::AttemptsSpent, Stage::Stuck },
    { "the end keeps a release's note for the next start", Stage::Releasing, Event::ProgramEnds, Stage::Releasing },
    { "the end keeps a watch's note for the next start", Stage::Watching, Event::ProgramEnds, Stage::Watching },
    { "a stuck lock is released at the next sign-in here", Stage::Stuck, Event::SignIn, Stage::Releasing },
    { "a stuck lock refused again is tried on", Stage::Stuck, Event::Refused, Stage::Stuck },
    { "a stuck lock the server takes back is released", Stage::Stuck, Event::Unlocked, Stage::Released },
    { "a stuck lock another holder took since is theirs", Stage::Stuck, Event::NamedElsewhere, Stage::Released },
    { "a stuck lock is taken over by the next save", Stage::Stuck, Event::NextSave, Stage::TakenOver },
    { "a request an ended program never saw answered is watched at the sign-in", Stage::Asked, Event::SignIn,
        Stage::Watching },
    { "a hung release is taken over by the next save", Stage::Releasing, Event::NextSave, Stage::TakenOver },
    { "a watch is never taken over: its request may be granted after the save", Stage::Watching, Event::NextSave,
        std::nullopt },
    { "an unseen request is never unlocked before it is named", Stage::Asked, Event::Unlocked, std::nullopt },
    { "a lock given back is not given back again", Stage::Released, Event::Unlocked, std::nullopt },
    { "a release taken over moves on no late answer", Stage::TakenOver, Event::Unlocked, std::nullopt },
    { "a lock not held is not checked before writes", Stage::Releasing, Event::NamedAsNoted, std::nullopt },
    { "a watch whose unlock is refused looks again", Stage::Watching, Event::Refused, Stage::Watching },
    { "a stuck lock past the watch's limit stays noted", Stage::Stuck, Event::WatchLimit, Stage::Stuck },
};

TEST(UpdateLockLife, EachRowMovesAsTheTableSaysAndAnEventWithoutARowMovesNothing)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        // A fresh life for each row, so no row depends on the moves made by the rows before it.
        UpdateLockLife life(r.from);
        // The return value tells whether the event was accepted, not whether the stage changed:
        // Watching with Refused returns true and stays Watching.
        EXPECT_EQ(life.move(r.event), r.to.has_value());
        // For a refused event the expected stage falls back to `from`, which proves the life was
        // left where it stood.
        EXPECT_EQ(life.stage(), r.to.value_or(r.from));
    }
}

// Checks the transition table itself instead of single moves. With two rows for one pair, the
// outcome would depend on which row a search meets first, and a row starting from an ended stage
// would let a finished life move again.
TEST(UpdateLockLife, TheTableHasOneRowForEachStageAndEventAndNoneLeavesAnEndedLife)
{
    std::set<std::pair<Stage, Event>> seen;
    for (const UpdateLockTransition& row : kUpdateLockLife) {
        // insert() reports false in `second` when the pair is already in the set, so a duplicate
        // fails at its second row and prints the stage's word and the event's number.
        EXPECT_TRUE(seen.insert({ row.from, row.event }).second)
            << UpdateLockLife::word(row.from).constData() << " " << static_cast<int>(row.event);
        EXPECT_FALSE(UpdateLockLife(row.from).ended()) << UpdateLockLife::word(row.from).constData();
    }
}

// Builds a complete note in which the stage is the only thing that varies. The other values match
// the text lines used in the parse test below, such as holder 42 and 7 for pid and started.
UpdateLockNote noteAt(Stage stage)
{
    UpdateLockNote note;
    note.place = { QStringLiteral("host"), 6900, QStringLiteral("Demo"), QStringLiteral("ann") };
    note.holder = { 42, 7 };
    note.taken = 1000;
    note.machine = QStringLiteral("02-FC-00-00-00-01");
    note.since = 1001;
    note.life = UpdateLockLife(stage);
    return note;
}

// A note's stage must survive writing and reading. When the text holds no usable stage, it is
// derived from the grant fields: a machine and a moment give Held, and without them the lock can
// only be watched.
TEST(UpdateLockLife, TheNoteKeepsEveryStageAndANoteWithoutOneIsReadByItsGrant)
{
    for (const Stage stage : { Stage::Asked, Stage::Granted, Stage::Held, Stage::Releasing, Stage::Watching,
             Stage::Released, Stage::Stuck, Stage::TakenOver }) {
        const UpdateLockNote note = noteAt(stage);
        // parse() returns an optional, and an empty one never equals a note, so a text that can't
        // be parsed fails here as well.
        EXPECT_EQ(UpdateLockNote::parse(note.format()), note) << UpdateLockLife::word(stage).constData();
    }
    // The lines shared by the cases below. Each case appends its own grant lines, or none.
    const QByteArray before = "server=host\nport=6900\nproject=Demo\nuser=ann\npid=42\nstarted=7\ntaken=1000\n";
    struct Case {
        QByteArray bytes;
        Stage stage;
    };
    // Empty grant fields and absent ones both give Watching. The last case has a stage word the
    // parser doesn't know: it neither rejects the note nor loses the grant, and is read as Held as
    // if the stage line were absent.
    const Case cases[] = {
        { before + "machine=02-FC-00-00-00-01\nsince=1001\n", Stage::Held },
        { before + "machine=\nsince=0\n", Stage::Watching },
        { before, Stage::Watching },
        { before + "machine=02-FC-00-00-00-01\nsince=1001\nstage=later-word\n", Stage::Held },
    };
    for (const Case& c : cases) {
        const std::optional<UpdateLockNote> note = UpdateLockNote::parse(c.bytes);
        // Stops the test before the next line would dereference an empty optional.
        ASSERT_TRUE(note) << c.bytes.constData();
        EXPECT_EQ(note->life.stage(), c.stage) << c.bytes.constData();
    }
}

// What a request's move leaves on disk, for a note that was there before the move or not.
struct SaveRow {
    const char* what;
    Stage from;
    Event event;
    // Whether a note of stage `from` lies on disk before the move. Starting without one shows that
    // a move writes; starting with one shows whether a move removes it or leaves it alone.
    bool notedBefore;
    std::optional<Stage> notedAfter; // nullopt: no note
};

// A move that keeps its stage may still write: Releasing with ProgramEnds creates the note, while
// Releasing with Refused creates none. In the NextSave row the life becomes TakenOver, yet the
// file must still say Releasing.
const SaveRow kSaveRows[] = {
    { "a refused request's note is removed", Stage::Asked, Event::Refused, true, std::nullopt },
    { "a lock the server took back leaves no note", Stage::Watching, Event::Unlocked, true, std::nullopt },
    { "the last release notes the lock as being given back", Stage::Held, Event::LastRelease, false, Stage::Releasing },
    { "a release out of attempts is noted stuck", Stage::Releasing, Event::AttemptsSpent, false, Stage::Stuck },
    { "the program's end notes the release for the next start", Stage::Releasing, Event::ProgramEnds, false,
        Stage::Releasing },
    { "a stuck lock past the watch's limit stays noted", Stage::Stuck, Event::WatchLimit, false, Stage::Stuck },
    { "a refusal that moves no stage writes nothing", Stage::Releasing, Event::Refused, false, std::nullopt },
    { "a release taken over leaves its note to the save that took it", Stage::Releasing, Event::NextSave, true,
        Stage::Releasing },
    { "an event without a row saves nothing", Stage::Watching, Event::NextSave, true, Stage::Watching },
};

// Runs each row against a real file: clear the path, write the old note if the row asks for it,
// make the move, then read back what the disk holds.
TEST(UpdateLockRequest, EachMoveSavesTheNoteAsItsNewStageSays)
{
    for (const SaveRow& r : kSaveRows) {
        SCOPED_TRACE(r.what);
        const UpdateLockNote before = noteAt(r.from);
        ASSERT_FALSE(before.place.notePath().isEmpty());
        // noteAt() gives the same place to each row, so a note left by an earlier row would
        // otherwise be taken for this row's result.
        QFile::remove(before.place.notePath());
        if (r.notedBefore) {
            ASSERT_TRUE(before.write());
        }
        // The request gets its stage from the note in memory, so it can start in `from` even when
        // no file was written.
        UpdateLockRequest request(before);
        // The expected answer comes from the transition lookup, so these rows only state what is
        // on disk and need not repeat which events are refused.
        EXPECT_EQ(request.on(r.event), nextUpdateLockStage(r.from, r.event).has_value());
        const std::optional<UpdateLockNote> after = UpdateLockNote::read(before.place);
        // Once both sides agree on having a value, a note that was read also means `notedAfter`
        // may be dereferenced below.
        ASSERT_EQ(after.has_value(), r.notedAfter.has_value());
        if (after) {
            EXPECT_EQ(after->life.stage(), *r.notedAfter);
        }
        QFile::remove(before.place.notePath());
    }
}

} // namespace
} // namespace dravik
