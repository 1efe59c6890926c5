#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace dravik {

// Holds the keyboard while a window opened by a key is on its way. From the moment it is made until
// that window has the keyboard, every key press and release the program receives is kept, in the
// order typed: keys still queued by the window system when the window is built, keys the window
// system sends to the window that had the keyboard while the new one is being shown (a window behind
// a modal one would drop them), and keys sent to a widget. Once the window is active they are given
// to it, in order, as if they had been typed there, and the keyboard is let go.
class CTypeAhead : public QObject {
    Q_OBJECT
public:
    CTypeAhead();
    // Keys still held are forgotten.
    ~CTypeAhead() override;
    CTypeAhead(const CTypeAhead&) = delete;
    CTypeAhead& operator=(const CTypeAhead&) = delete;

    // The field the held keys are for; the caller gives it the focus in its window. The keys go to
    // that window once it is active. Null forgets them and lets the keyboard go.
    void SetTarget(QWidget* field);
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
    // Hands the held keys over when the target's window has the keyboard.
    void HandOverWhenReady();
    void Release();

    std::unique_ptr<WindowSystemHold> m_windowSystem;
    QList<Key> m_held;
    QPointer<QWidget> m_target;
    bool m_bHolding = true;
    bool m_bReplaying = false;
};

} // namespace dravik
