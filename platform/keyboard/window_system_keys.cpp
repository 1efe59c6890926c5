#include "platform/keyboard/window_system_keys.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWindow>

// The window system's own event queue: Qt drops a key meant for a window that a modal window blocks
// before it ever becomes a QKeyEvent, so the keys typed while a modal window is being shown can only
// be kept here.
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

namespace platform {

class WindowSystemKeys::QueueHandler : public QWindowSystemEventHandler {
public:
    QueueHandler(KeyTaker takeKey, EventDelivered delivered)
        : m_takeKey(std::move(takeKey))
        , m_delivered(std::move(delivered))
    {
    }

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            const auto* key = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(event);
            if (key->keyType == QEvent::KeyPress || key->keyType == QEvent::KeyRelease) {
                const WindowSystemKey offered{ key->keyType, key->key, key->modifiers, key->nativeScanCode,
                    key->nativeVirtualKey, key->nativeModifiers, key->unicode, key->repeat, key->repeatCount,
                    key->timestamp };
                if (!m_takeKey(offered, key->window))
                    QWindowSystemEventHandler::sendEvent(event);
                return true;
            }
        }
        QWindowSystemEventHandler::sendEvent(event);
        m_delivered();
        return true;
    }

    void deliver(const WindowSystemKey& key, QWindow* window)
    {
        QWindowSystemInterfacePrivate::KeyEvent event(window, key.timestamp, key.type, key.key, key.modifiers,
            key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers, key.text, key.autoRepeat, key.count);
        QWindowSystemEventHandler::sendEvent(&event);
    }

    void install() { QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this); }
    bool installed() const { return QWindowSystemInterfacePrivate::eventHandler == this; }
    void remove() { QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this); }

private:
    KeyTaker m_takeKey;
    EventDelivered m_delivered;
};

// Keys the X server addressed to a native window of ours that is gone when they are read: Qt drops
// them before they become the window system's key events. Given the window that stood behind the
// closed one, they are read as keys for it, which the queue handler then offers in their place among
// the others.
class WindowSystemKeys::ClosedWindowKeys : public QAbstractNativeEventFilter {
public:
    void add(WId closed, QWindow* behind) { m_behind.insert(closed, behind); }
    void clear() { m_behind.clear(); }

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

WindowSystemKeys::WindowSystemKeys(KeyTaker takeKey, EventDelivered delivered)
    : m_queue(std::make_unique<QueueHandler>(std::move(takeKey), std::move(delivered)))
    , m_closedWindows(std::make_unique<ClosedWindowKeys>())
{
}

WindowSystemKeys::~WindowSystemKeys()
{
    stopListening();
}

void WindowSystemKeys::listen()
{
    if (m_listening)
        return;
    m_listening = true;
    m_queue->install();
    qGuiApp->installNativeEventFilter(m_closedWindows.get());
}

void WindowSystemKeys::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    // The queue has one handler at a time: it is taken out only while it is this one.
    if (m_queue->installed())
        m_queue->remove();
    qGuiApp->removeNativeEventFilter(m_closedWindows.get());
    m_closedWindows->clear();
}

void WindowSystemKeys::deliver(const WindowSystemKey& key, QWindow* window)
{
    m_queue->deliver(key, window);
}

void WindowSystemKeys::passKeyboardBehind(QWindow* closing, QWindow* behind)
{
    if (!closing || !closing->handle() || !behind || !behind->handle())
        return;
    m_closedWindows->add(closing->winId(), behind);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection
        = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (connection) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(behind->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

} // namespace platform
