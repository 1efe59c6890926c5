#pragma once

#include <QEvent>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>

class QWindow;

namespace platform {

// A key press or release as the window system reported it, kept so that it can be delivered later as
// if it had been typed then.
struct WindowSystemKey {
    QEvent::Type type = QEvent::KeyPress;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0;
    quint32 nativeVirtualKey = 0;
    quint32 nativeModifiers = 0;
    QString text;
    bool autoRepeat = false;
    ushort count = 1;
    ulong timestamp = 0;
};

// The keys in the window system's own queue, before Qt makes them key events. Qt drops a key meant for
// a window that a modal window blocks before it ever becomes a QKeyEvent, and a key the X server
// addressed to a native window of ours that is gone when it is read: while listening, such keys can
// still be kept, and delivered later to a window of the caller's choice. Reaches Qt's private window
// system interface and, on X11, the X connection; nothing else of the program does.
class WindowSystemKeys {
public:
    // Offered every key press and release the window system delivers while listening, with the window
    // it is for; true takes the key, which then never reaches that window.
    using KeyTaker = std::function<bool(const WindowSystemKey& key, QWindow* window)>;
    // Told after every other event the window system delivered while listening (one of them may have
    // given a window the keyboard).
    using EventDelivered = std::function<void()>;

    WindowSystemKeys(KeyTaker takeKey, EventDelivered delivered);
    // Stops listening.
    ~WindowSystemKeys();
    WindowSystemKeys(const WindowSystemKeys&) = delete;
    WindowSystemKeys& operator=(const WindowSystemKeys&) = delete;

    void listen();
    // Also forgets the windows that keys were passed behind.
    void stopListening();
    bool isListening() const { return m_listening; }

    // Delivers a kept key as the window system would have, had the window had the keyboard.
    void deliver(const WindowSystemKey& key, QWindow* window);

    // closing is about to close: keys the X server still addresses to its native window, read once
    // that window is gone, are read as keys for behind (until listening stops), and behind takes the
    // keyboard now. A window manager that finds the keyboard on a window being taken away first parks
    // it on a window of its own, and the keys typed meanwhile are lost to the program; without one,
    // the X server hands the keyboard to whatever window is under the pointer, or to none. Nothing
    // happens on other window systems or while either window has no native window.
    void passKeyboardBehind(QWindow* closing, QWindow* behind);

private:
    class QueueHandler;
    class ClosedWindowKeys;

    std::unique_ptr<QueueHandler> m_queue;
    std::unique_ptr<ClosedWindowKeys> m_closedWindows;
    bool m_listening = false;
};

} // namespace platform
