#pragma once

#include <QByteArray>

#include <optional>

namespace dravik {

// The life of one request for a project's update lock, from LockUserUpdate to the lock's return. It is
// kept in the request's note (UpdateLockNote) by whoever holds that note now: the save that asked, the
// program's hold while saves write, then the clean-up that gives it back. It moves only by a row of
// kUpdateLockLife; an event with no row from the stage it meets is refused, logged, and moves nothing.
enum class UpdateLockStage {
    Asked, // LockUserUpdate sent, its answer not read yet
    Granted, // answered -406; whose lock the server holds now not seen yet
    Held, // the server named this user, this PC and a moment: saves write under it
    Releasing, // given back only while the server names it as noted
    Watching, // the request's answer was never seen: the server may grant it at any later moment
    Released,
    Stuck, // the release gave up and said so: tried on, and the note stays for the next save or sign-in here
    TakenOver // the next save took the release over, and gives the lock back with its own
};

// What the server answered, or what the program did, that moves the life.
enum class UpdateLockEvent {
    Granted, // LockUserUpdate -406
    Refused, // a refusal: another holder, a failure the server answered
    AnswerUnseen, // Cancel, time-out, a lost answer
    NamedAsNoted, // the server names this user and this PC (and, once held, the noted moment)
    NamedElsewhere, // free, another user, or another PC or moment of this user: not this request's lock
    Unknown, // no holder named, a flag that cannot be read, no answer
    LastRelease, // the last hold of this program is let go
    Unlocked, // UnlockUserUpdate -406
    AttemptsSpent,
    NextSave, // a save about to take the lock takes the release over
    WatchLimit, // the request is too old to be granted still
    SignIn, // this user's next start here takes up a note that an ended program left
    ProgramEnds // the note stays as it is, and the end says once that the project may stay locked
};

struct UpdateLockTransition {
    UpdateLockStage from;
    UpdateLockEvent event;
    UpdateLockStage to;
};

// clang-format off
inline constexpr UpdateLockTransition kUpdateLockLife[] = {
    { UpdateLockStage::Asked,     UpdateLockEvent::Granted,        UpdateLockStage::Granted },
    { UpdateLockStage::Asked,     UpdateLockEvent::Refused,        UpdateLockStage::Released },
    { UpdateLockStage::Asked,     UpdateLockEvent::AnswerUnseen,   UpdateLockStage::Watching },
    { UpdateLockStage::Asked,     UpdateLockEvent::SignIn,         UpdateLockStage::Watching },
    { UpdateLockStage::Granted,   UpdateLockEvent::NamedAsNoted,   UpdateLockStage::Held },
    // Another PC of this user named, or free: that PC's grant is the one the server keeps; asked again.
    { UpdateLockStage::Granted,   UpdateLockEvent::NamedElsewhere, UpdateLockStage::Released },
    { UpdateLockStage::Granted,   UpdateLockEvent::Unknown,        UpdateLockStage::Watching },
    { UpdateLockStage::Granted,   UpdateLockEvent::SignIn,         UpdateLockStage::Watching },
    // Asked right before the writes: a save writes only while its own grant is named.
    { UpdateLockStage::Held,      UpdateLockEvent::NamedAsNoted,   UpdateLockStage::Held },
    { UpdateLockStage::Held,      UpdateLockEvent::NamedElsewhere, UpdateLockStage::Releasing },
    { UpdateLockStage::Held,      UpdateLockEvent::Unknown,        UpdateLockStage::Releasing },
    { UpdateLockStage::Held,      UpdateLockEvent::LastRelease,    UpdateLockStage::Releasing },
    { UpdateLockStage::Held,      UpdateLockEvent::SignIn,         UpdateLockStage::Releasing },
    { UpdateLockStage::Releasing, UpdateLockEvent::LastRelease,    UpdateLockStage::Releasing },
    { UpdateLockStage::Releasing, UpdateLockEvent::Unlocked,       UpdateLockStage::Released },
    { UpdateLockStage::Releasing, UpdateLockEvent::NamedElsewhere, UpdateLockStage::Released },
    // Neither free nor named as noted: nothing is sent on it, and the server is asked again.
    { UpdateLockStage::Releasing, UpdateLockEvent::Unknown,        UpdateLockStage::Releasing },
    { UpdateLockStage::Releasing, UpdateLockEvent::Refused,        UpdateLockStage::Releasing },
    { UpdateLockStage::Releasing, UpdateLockEvent::AttemptsSpent,  UpdateLockStage::Stuck },
    { UpdateLockStage::Releasing, UpdateLockEvent::NextSave,       UpdateLockStage::TakenOver },
    { UpdateLockStage::Releasing, UpdateLockEvent::ProgramEnds,    UpdateLockStage::Releasing },
    { UpdateLockStage::Releasing, UpdateLockEvent::SignIn,         UpdateLockStage::Releasing },
    // Named as noted, it is given back once any write it may have replaced can no longer be on its way.
    { UpdateLockStage::Watching,  UpdateLockEvent::NamedAsNoted,   UpdateLockStage::Watching },
    { UpdateLockStage::Watching,  UpdateLockEvent::NamedElsewhere, UpdateLockStage::Watching },
    { UpdateLockStage::Watching,  UpdateLockEvent::Unknown,        UpdateLockStage::Watching },
    { UpdateLockStage::Watching,  UpdateLockEvent::Unlocked,       UpdateLockStage::Released },
    { UpdateLockStage::Watching,  UpdateLockEvent::Refused,        UpdateLockStage::Watching },
    { UpdateLockStage::Watching,  UpdateLockEvent::WatchLimit,     UpdateLockStage::Released },
    { UpdateLockStage::Watching,  UpdateLockEvent::ProgramEnds,    UpdateLockStage::Watching },
    { UpdateLockStage::Watching,  UpdateLockEvent::SignIn,         UpdateLockStage::Watching },
    // Told once, and tried again on the watch's schedule while the program runs.
    { UpdateLockStage::Stuck,     UpdateLockEvent::Refused,        UpdateLockStage::Stuck },
    { UpdateLockStage::Stuck,     UpdateLockEvent::Unknown,        UpdateLockStage::Stuck },
    { UpdateLockStage::Stuck,     UpdateLockEvent::Unlocked,       UpdateLockStage::Released },
    { UpdateLockStage::Stuck,     UpdateLockEvent::NamedElsewhere, UpdateLockStage::Released },
    { UpdateLockStage::Stuck,     UpdateLockEvent::NextSave,       UpdateLockStage::TakenOver },
    { UpdateLockStage::Stuck,     UpdateLockEvent::ProgramEnds,    UpdateLockStage::Stuck },
    // Past the watch's limit it is no longer tried: the note stays for the next save or sign-in here.
    { UpdateLockStage::Stuck,     UpdateLockEvent::WatchLimit,     UpdateLockStage::Stuck },
    { UpdateLockStage::Stuck,     UpdateLockEvent::SignIn,         UpdateLockStage::Releasing },
};
// clang-format on

// Where event leads from from; nullopt when the table has no such row.
constexpr std::optional<UpdateLockStage> nextUpdateLockStage(UpdateLockStage from, UpdateLockEvent event)
{
    for (const UpdateLockTransition& row : kUpdateLockLife)
        if (row.from == from && row.event == event)
            return row.to;
    return std::nullopt;
}

class UpdateLockLife {
public:
    constexpr UpdateLockLife() = default;
    constexpr explicit UpdateLockLife(UpdateLockStage stage)
        : m_stage(stage)
    {
    }

    constexpr UpdateLockStage stage() const { return m_stage; }
    // Moves by the table's row; false, logged and unmoved, when it has none.
    bool move(UpdateLockEvent event);
    // Released or taken over: nothing of this request is left for its owner to give back.
    constexpr bool ended() const
    {
        return m_stage == UpdateLockStage::Released || m_stage == UpdateLockStage::TakenOver;
    }

    // The stage as the note keeps it, and back; nullopt for a word this build does not know.
    static QByteArray word(UpdateLockStage stage);
    static std::optional<UpdateLockStage> fromWord(const QByteArray& word);

    friend bool operator==(const UpdateLockLife&, const UpdateLockLife&) = default;

private:
    UpdateLockStage m_stage = UpdateLockStage::Asked;
};

} // namespace dravik
