#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/keyboard/window_system_keys.h"

class QWindow;

namespace dravik {

// Holds the keyboard while the window that should have the keys typed next is on its way, and while
// a window opened by a key is open: from the key that opens it, through its closing, until the window
// behind it has taken every key typed after the one that closed it. Every key press and release the
// program receives is kept, in the order typed, while the target's window is on its way: keys still
// queued by the window system when the window is built, keys the window system sends to the window
// that had the keyboard meanwhile (a window behind a modal one would drop them, a closed one would
// swallow them), and keys sent to a widget. Once the target's window is ready they are given to it,
// in order, as if they had been typed there; a key given over that closes the window or opens another
// leaves the rest held for the next target. From then on a key goes its way, unless it is for a
// window the target's blocks or one that is gone: that one is the target's too. When every kept key
// is given over to the window the keys went back to, the keyboard is let go.
class CTypeAhead : public QObject {
    Q_OBJECT
public:
    // Holds from now.
    CTypeAhead();
    // Keys still held are forgotten.
    ~CTypeAhead() override;
    CTypeAhead(const CTypeAhead&) = delete;
    CTypeAhead& operator=(const CTypeAhead&) = delete;

    // Holds again, keeping what is held, until the target's window has the keyboard.
    void hold();
    // When the target's window may take the held keys: a window on its way once the window system has
    // given it the keyboard; a window already there, that a closing one hands the keys back to, as soon
    // as no modal window stands in its way (the window system may never tell it has the keyboard again).
    enum class Ready {
        kWhenActive,
        kWhenUnblocked
    };
    // The field the held keys are for; the caller gives it the focus in its window. The keys go to
    // that window once it is ready. Null forgets them and lets the keyboard go.
    void setTarget(QWidget* field, Ready when = Ready::kWhenActive);
    bool isHolding() const { return m_bHolding; }
    // Holds again as closing is closed by a key, and hands the window behind it the keyboard. The
    // window system may still have keys it addressed to closing's native window before taking it off
    // the screen, and that native window is gone by the time they are read (a modal window's is remade
    // as it hides): they are the holder's too.
    void holdAsClosing(QWidget* closing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Key = platform::WindowSystemKey;

    void keep(const Key& key) { m_held.append(key); }
    // Whether the target's window may take the keys now.
    bool targetReady() const;
    // Hands the held keys over while the target's window may take them.
    void handOverWhenReady();
    // Whether a key the window system sends to window may go its way: nothing is held, the target's
    // window has been ready since it was set, and window is one that is shown and not blocked by a
    // modal one. A key for a window blocked or gone is the target's, held until it can take it. Once
    // the keys go back to a window already there, the keyboard is let go.
    bool passesTo(QWindow* window);
    void Release();

    // The keys the window system queues, kept before Qt would drop them.
    platform::WindowSystemKeys m_windowSystem;
    QList<Key> m_held;
    QPointer<QWidget> m_target;
    Ready m_when = Ready::kWhenActive;
    bool m_bHolding = false;
    // The target's window has been ready since it was set: the keys typed since go their way unless
    // they are for a window it blocks or one that is gone.
    bool m_bArrived = false;
    // Keys being given over pass the application's filter; a given key may open a window whose own
    // hand-over runs inside it, hence a depth.
    int m_nGiving = 0;
};

} // namespace dravik
