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
        : takeKey_(std::move(takeKey))
        , delivered_(std::move(delivered))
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
                if (!takeKey_(offered, key->window))
                    QWindowSystemEventHandler::sendEvent(event);
                return true;
            }
        }
        QWindowSystemEventHandler::sendEvent(event);
        delivered_();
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
    KeyTaker takeKey_;
    EventDelivered delivered_;
};

// Keys the X server addressed to a native window of ours that is gone when they are read: Qt drops
// them before they become the window system's key events. Given the window that stood behind the
// closed one, they are read as keys for it, which the queue handler then offers in their place among
// the others.
class WindowSystemKeys::ClosedWindowKeys : public QAbstractNativeEventFilter {
public:
    void add(WId closed, QWindow* behind) { behind_.insert(closed, behind); }
    void clear() { behind_.clear(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (behind_.isEmpty() || eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release share their layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const QPointer<QWindow> behind = behind_.value(key->event);
        if (behind && behind->handle())
            key->event = xcb_window_t(behind->winId());
        return false;
    }

private:
    QHash<WId, QPointer<QWindow>> behind_;
};

WindowSystemKeys::WindowSystemKeys(KeyTaker takeKey, EventDelivered delivered)
    : queue_(std::make_unique<QueueHandler>(std::move(takeKey), std::move(delivered)))
    , closedWindows_(std::make_unique<ClosedWindowKeys>())
{
}

WindowSystemKeys::~WindowSystemKeys()
{
    stopListening();
}

void WindowSystemKeys::listen()
{
    if (listening_)
        return;
    listening_ = true;
    queue_->install();
    qGuiApp->installNativeEventFilter(closedWindows_.get());
}

void WindowSystemKeys::stopListening()
{
    if (!listening_)
        return;
    listening_ = false;
    // The queue has one handler at a time: it is taken out only while it is this one.
    if (queue_->installed())
        queue_->remove();
    qGuiApp->removeNativeEventFilter(closedWindows_.get());
    closedWindows_->clear();
}

void WindowSystemKeys::deliver(const WindowSystemKey& key, QWindow* window)
{
    queue_->deliver(key, window);
}

void WindowSystemKeys::passKeyboardBehind(QWindow* closing, QWindow* behind)
{
    if (!closing || !closing->handle() || !behind || !behind->handle())
        return;
    closedWindows_->add(closing->winId(), behind);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection
        = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (connection) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(behind->winId()), XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
}

} // namespace platform
