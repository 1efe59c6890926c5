#include "widgets/type_ahead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWindow>

// The window system's own event queue: Qt drops a key meant for a window that a modal window blocks
// before it ever becomes a QKeyEvent, so the keys typed while a modal window is being shown can only
// be kept here.
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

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
                if (m_owner.PassesTo(key->window)) {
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

// Keys the X server addressed to a native window of ours that is gone when they are read: Qt drops
// them before they become the window system's key events. Given the window that stood behind the
// closed one, they are read as keys for it, which the hold keeps in their place among the others.
class CTypeAhead::ClosedWindowKeys : public QAbstractNativeEventFilter {
public:
    void Add(WId closed, QWindow* behind) { m_behind.insert(closed, behind); }
    void Clear() { m_behind.clear(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (m_behind.isEmpty() || eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release share their layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const QPointer<QWindow> behind = m_behind.value(key->event);
        if (behind && behind->handle())
            key->event = xcb_window_t(behind->winId());
        return false;
    }

private:
    QHash<WId, QPointer<QWindow>> m_behind;
};

CTypeAhead::CTypeAhead()
    : m_windowSystem(std::make_unique<WindowSystemHold>(*this))
    , m_closedWindows(std::make_unique<ClosedWindowKeys>())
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
    // Keys typed from here are for the next target, even those for a window still shown.
    m_bArrived = false;
    if (m_bHolding)
        return;
    m_bHolding = true;
    m_windowSystem->install();
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(m_closedWindows.get());
}

void CTypeAhead::SetTarget(QWidget* field, Ready when)
{
    m_target = field;
    m_when = when;
    m_bArrived = false;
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

bool CTypeAhead::PassesTo(QWindow* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // A window the program opens over the target's to ask something (a message box) takes the keys
    // typed at it: the keys are not held for it, and those held wait for it to close.
    if (window && modal && modal->windowHandle() == window && (!m_target || modal != m_target->window()))
        return true;
    if (!m_held.isEmpty() || m_nGiving > 0 || !m_bArrived || !window || !window->isVisible())
        return false;
    if (modal && modal->windowHandle() != window)
        return false;
    if (m_when == Ready::kWhenUnblocked)
        Release();
    return true;
}

void CTypeAhead::HandOverWhenReady()
{
    if (!m_bHolding)
        return;
    if (TargetReady())
        m_bArrived = true;
    // One key at a time, the target checked before each: a key may close its window (Return in a
    // sheet) or open another (a letter in the grid), which takes the keys after it.
    while (!m_held.isEmpty() && TargetReady()) {
        const Key key = m_held.takeFirst();
        ++m_nGiving;
        m_windowSystem->Deliver(key, m_target->window()->windowHandle());
        --m_nGiving;
    }
    // Once the window the keys went back to has the keyboard the window system sends it the keys
    // itself. A window opened by a key keeps the hold while it is open: a key the window system still
    // sends to the window behind it, which it blocks, would be dropped.
    if (m_when == Ready::kWhenUnblocked && m_held.isEmpty() && m_nGiving == 0 && TargetReady()
        && m_target->isActiveWindow())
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
    qApp->removeNativeEventFilter(m_closedWindows.get());
    m_closedWindows->Clear();
}

void CTypeAhead::HoldAsClosing(QWidget* closing)
{
    Hold();
    QWindow* window = closing->windowHandle();
    QWindow* behind = window ? window->transientParent() : nullptr;
    if (!window || !window->handle() || !behind || !behind->handle())
        return;
    m_closedWindows->Add(window->winId(), behind);
    // The window behind takes the keyboard before the closing one leaves the screen. A window manager
    // that finds the keyboard on a window being taken away first parks it on a window of its own, and
    // the keys typed meanwhile are lost to the program; without one, the X server hands the keyboard
    // to whatever window is under the pointer, or to none.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection
        = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (connection) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(behind->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

bool CTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bHolding || m_nGiving > 0 || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    // A key the window system sends reaches the window first, then its widget.
    QWindow* window = qobject_cast<QWindow*>(watched);
    if (auto* widget = qobject_cast<QWidget*>(watched))
        window = widget->window()->windowHandle();
    if (window && PassesTo(window))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    Keep({ key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()), key->timestamp() });
    return true;
}

} // namespace dravik
