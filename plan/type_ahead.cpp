#include "plan/type_ahead.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace dravik {

void CTypeAhead::Add(const QKeyEvent& key)
{
    const Key kept{ key.key(), key.modifiers(), key.text() };
    if (m_target)
        Deliver(kept);
    else
        m_pending.append(kept);
}

void CTypeAhead::SetTarget(QWidget* field)
{
    m_target = field;
    if (!field) {
        m_pending.clear();
        return;
    }
    const QList<Key> pending = std::exchange(m_pending, {});
    for (const Key& key : pending)
        Deliver(key);
}

QString CTypeAhead::PendingText() const
{
    QString text;
    for (const Key& key : m_pending)
        text += key.text;
    return text;
}

void CTypeAhead::Deliver(const Key& key)
{
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(m_target, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(m_target, &release);
}

} // namespace dravik
