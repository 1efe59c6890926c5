#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QWindow;

namespace dravik {

// Holds the keyboard while the window that should have the keys typed next is on its way: a window
// opened by a key, or the window behind one that a key has just closed. From the moment it holds
// until the target field's window has the keyboard, every key press and release the program
// receives is kept, in the order typed: keys still queued by the window system when the window is
// built, keys the window system sends to the window that had the keyboard meanwhile (a window behind
// a modal one would drop them, a closed one would swallow them), and keys sent to a widget. Once the
// target's window is active they are given to it, in order, as if they had been typed there; a key
// given over that closes the window or opens another leaves the rest held for the next target. When
// every kept key is given over, the keyboard is let go.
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
    void Hold();
    // When the target's window may take the held keys: a window on its way once the window system has
    // given it the keyboard; a window already there, that a closing one hands the keys back to, as soon
    // as no modal window stands in its way (the window system may never tell it has the keyboard again).
    enum class Ready { kWhenActive, kWhenUnblocked };
    // The field the held keys are for; the caller gives it the focus in its window. The keys go to
    // that window once it is ready. Null forgets them and lets the keyboard go.
    void SetTarget(QWidget* field, Ready when = Ready::kWhenActive);
    bool IsHolding() const { return m_bHolding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class WindowSystemHold;
    struct Key {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeScanCode;
        quint32 nativeVirtualKey;
        quint32 nativeModifiers;
        QString text;
        bool autoRepeat;
        ushort count;
        ulong timestamp;
    };

    void Keep(const Key& key) { m_held.append(key); }
    // Whether the target's window may take the keys now.
    bool TargetReady() const;
    // Hands the held keys over while the target's window may take them.
    void HandOverWhenReady();
    // Whether a key the window system sends to window may go its way, the keyboard let go: nothing is
    // held, and the keys go back to a window already there, and window is one that is shown and not
    // blocked by a modal one (a key for the window just closed is the target's).
    bool LetGoFor(QWindow* window);
    void Release();

    std::unique_ptr<WindowSystemHold> m_windowSystem;
    QList<Key> m_held;
    QPointer<QWidget> m_target;
    Ready m_when = Ready::kWhenActive;
    bool m_bHolding = false;
    // Keys being given over pass the application's filter; a given key may open a window whose own
    // hand-over runs inside it, hence a depth.
    int m_nGiving = 0;
};

} // namespace dravik
