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
                if (m_owner.LetGoFor(key->window)) {
                    QWindowSystemEventHandler::sendEvent(event);
                    return true;
                }
                m_owner.Keep({ key->keyType, key->key, key->modifiers, key->nativeScanCode, key->nativeVirtualKey,
                    key->nativeModifiers, key->unicode, key->repeat, key->repeatCount, key->timestamp });
                // A key queued after the target's window got the keyboard follows the ones held.
                m_owner.HandOverWhenReady();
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

    void install() { QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this); }
    bool installed() const { return QWindowSystemInterfacePrivate::eventHandler == this; }
    void remove() { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

private:
    CTypeAhead& m_owner;
};

CTypeAhead::CTypeAhead()
    : m_windowSystem(std::make_unique<WindowSystemHold>(*this))
{
    // The window may also get the keyboard outside the window system's queue.
    connect(qApp, &QApplication::focusChanged, this, &CTypeAhead::HandOverWhenReady, Qt::QueuedConnection);
    Hold();
}

CTypeAhead::~CTypeAhead()
{
    m_held.clear();
    Release();
}

void CTypeAhead::Hold()
{
    if (m_bHolding)
        return;
    m_bHolding = true;
    m_windowSystem->install();
    qApp->installEventFilter(this);
}

void CTypeAhead::SetTarget(QWidget* field, Ready when)
{
    m_target = field;
    m_when = when;
    if (!field) {
        m_held.clear();
        Release();
        return;
    }
    // Not from here: the caller may be a key just given over (a sheet opened and closed by the keys
    // of a long burst), and each next name would open its sheet a level deeper.
    QMetaObject::invokeMethod(this, &CTypeAhead::HandOverWhenReady, Qt::QueuedConnection);
}

bool CTypeAhead::TargetReady() const
{
    if (!m_target || !m_target->isVisible() || !m_target->window()->windowHandle())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_target->window())
        return false;
    return m_when == Ready::kWhenUnblocked || m_target->isActiveWindow();
}

bool CTypeAhead::LetGoFor(QWindow* window)
{
    if (m_when != Ready::kWhenUnblocked || !m_held.isEmpty() || m_nGiving > 0 || !window || !window->isVisible())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->windowHandle() != window)
        return false;
    Release();
    return true;
}

void CTypeAhead::HandOverWhenReady()
{
    if (!m_bHolding)
        return;
    // One key at a time, the target checked before each: a key may close its window (Return in a
    // sheet) or open another (a letter in the grid), which takes the keys after it.
    while (!m_held.isEmpty() && TargetReady()) {
        const Key key = m_held.takeFirst();
        ++m_nGiving;
        m_windowSystem->Deliver(key, m_target->window()->windowHandle());
        --m_nGiving;
    }
    // Once the target's window has the keyboard the window system sends it the keys itself.
    if (m_held.isEmpty() && m_nGiving == 0 && TargetReady() && m_target->isActiveWindow())
        Release();
}

void CTypeAhead::Release()
{
    if (!m_bHolding || !m_held.isEmpty())
        return;
    m_bHolding = false;
    if (m_windowSystem->installed())
        m_windowSystem->remove();
    qApp->removeEventFilter(this);
}

bool CTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bHolding || m_nGiving > 0 || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && LetGoFor(widget->window()->windowHandle()))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    Keep({ key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()), key->timestamp() });
    return true;
}

} // namespace dravik
