#include "core/server/update_lock_life.h"

#include <QtGlobal>

namespace dravik {

namespace {

// The note's word for each stage. A stage without its word does not build: the switch names every one.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
constexpr const char* wordOf(UpdateLockStage stage)
{
    switch (stage) {
    case UpdateLockStage::Asked:
        return "asked";
    case UpdateLockStage::Granted:
        return "granted";
    case UpdateLockStage::Held:
        return "held";
    case UpdateLockStage::Releasing:
        return "releasing";
    case UpdateLockStage::Watching:
        return "watching";
    case UpdateLockStage::Released:
        return "released";
    case UpdateLockStage::Stuck:
        return "stuck";
    case UpdateLockStage::TakenOver:
        return "taken-over";
    }
    return nullptr;
}
#pragma GCC diagnostic pop

} // namespace

bool UpdateLockLife::move(UpdateLockEvent event)
{
    const std::optional<UpdateLockStage> next = nextUpdateLockStage(m_stage, event);
    if (!next) {
        // A path that moves the lock by an event its stage does not know is a fault of this program: the
        // lock keeps the stage it had, so nothing is released or written on it.
        qWarning("update lock: event %d refused in stage %s", static_cast<int>(event), word(m_stage).constData());
        return false;
    }
    m_stage = *next;
    return true;
}

QByteArray UpdateLockLife::word(UpdateLockStage stage)
{
    return QByteArray(wordOf(stage));
}

std::optional<UpdateLockStage> UpdateLockLife::fromWord(const QByteArray& word)
{
    // The stages are numbered from 0 without gaps; the first number without a word is past the last.
    for (int i = 0; const char* known = wordOf(static_cast<UpdateLockStage>(i)); ++i)
        if (word == known)
            return static_cast<UpdateLockStage>(i);
    return std::nullopt;
}

} // namespace dravik
