#include "core/server/update_lock_life.h"

#include <QtGlobal>

#include <array>

namespace dravik {

namespace {

// In the order of UpdateLockStage.
constexpr std::array<const char*, 8> kWords
    = { "asked", "granted", "held", "releasing", "watching", "released", "stuck", "taken-over" };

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
    return kWords.at(static_cast<std::size_t>(stage));
}

std::optional<UpdateLockStage> UpdateLockLife::fromWord(const QByteArray& word)
{
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (word == kWords[i])
            return static_cast<UpdateLockStage>(i);
    return std::nullopt;
}

} // namespace dravik
