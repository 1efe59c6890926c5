#include "plan/type_ahead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

// The window system's own event queue: Qt drops a key meant for a window that a modal window blocks
// before it ever becomes a QKeyEvent, so the keys typed while a modal window is being shown can only
// be kept here.
#include <qpa/qwindowsysteminterface_p.h>

namespace dravik {

class CTypeAhead::WindowSystemHold : public QWindowSystemEventHandler {
public:
    explicit WindowSystemHold(CTypeAhead& owner)
        : m_owner(owner)
    {
    }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            const auto* key = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(event);
            if (key->keyType == QEvent::KeyPress || key->keyType == QEvent::KeyRelease) {
                m_owner.Keep({ key->keyType, key->key, key->modifiers, key->nativeScanCode, key->nativeVirtualKey,
                    key->nativeModifiers, key->unicode, key->repeat, key->repeatCount, key->timestamp });
                return true;
            }
        }
        QWindowSystemEventHandler::sendEvent(event);
        // The event may have been the one that handed the target's window the keyboard.
        m_owner.HandOverWhenReady();
        return true;
    }

    // Delivers a kept key as the window system would have, had the window had the keyboard.
    void Deliver(const Key& key, QWindow* window)
    {
        QWindowSystemInterfacePrivate::KeyEvent event(window, key.timestamp, key.type, key.key, key.modifiers,
            key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers, key.text, key.autoRepeat, key.count);
        QWindowSystemEventHandler::sendEvent(&event);
    }

    bool installed() const { return QWindowSystemInterfacePrivate::eventHandler == this; }

private:
    CTypeAhead& m_owner;
};

CTypeAhead::CTypeAhead()
    : m_windowSystem(std::make_unique<WindowSystemHold>(*this))
{
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(m_windowSystem.get());
    qApp->installEventFilter(this);
    // The window may also get the keyboard outside the window system's queue.
    connect(qApp, &QApplication::focusChanged, this, &CTypeAhead::HandOverWhenReady, Qt::QueuedConnection);
}

CTypeAhead::~CTypeAhead()
{
    Release();
}

void CTypeAhead::SetTarget(QWidget* field)
{
    m_target = field;
    if (!field) {
        Release();
        return;
    }
    HandOverWhenReady();
}

void CTypeAhead::HandOverWhenReady()
{
    if (!m_bHolding || m_bReplaying || !m_target || !m_target->isVisible() || !m_target->isActiveWindow())
        return;
    QPointer<QWindow> window = m_target->window()->windowHandle();
    if (!window)
        return;
    // Keys the window system queues meanwhile are still kept, and follow the ones before them.
    m_bReplaying = true;
    while (!m_held.isEmpty()) {
        const Key key = m_held.takeFirst();
        // A key typed after the one that closed the window goes where the keyboard is now.
        m_windowSystem->Deliver(key, window && window->isVisible() ? window.data() : nullptr);
    }
    m_bReplaying = false;
    Release();
}

void CTypeAhead::Release()
{
    if (!m_bHolding)
        return;
    m_bHolding = false;
    m_held.clear();
    if (m_windowSystem->installed())
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(m_windowSystem.get());
    qApp->removeEventFilter(this);
}

bool CTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    if (!m_bHolding || m_bReplaying || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    Keep({ key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()), key->timestamp() });
    return true;
}

} // namespace dravik
