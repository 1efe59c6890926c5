#include "widgets/type_ahead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace dravik {

CTypeAhead::CTypeAhead()
    : m_windowSystem(
        [this](const Key& key, QWindow* window) {
            if (passesTo(window))
                return false;
            keep(key);
            // A key queued after the target's window got the keyboard follows the ones held.
            handOverWhenReady();
            return true;
        },
        // The event may have been the one that handed the target's window the keyboard.
        [this] { handOverWhenReady(); })
{
    // The window may also get the keyboard outside the window system's queue.
    connect(qApp, &QApplication::focusChanged, this, &CTypeAhead::handOverWhenReady, Qt::QueuedConnection);
    hold();
}

CTypeAhead::~CTypeAhead()
{
    m_held.clear();
    Release();
}

void CTypeAhead::hold()
{
    // Keys typed from here are for the next target, even those for a window still shown.
    m_bArrived = false;
    if (m_bHolding)
        return;
    m_bHolding = true;
    m_windowSystem.listen();
    qApp->installEventFilter(this);
}

void CTypeAhead::setTarget(QWidget* field, Ready when)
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
    QMetaObject::invokeMethod(this, &CTypeAhead::handOverWhenReady, Qt::QueuedConnection);
}

bool CTypeAhead::targetReady() const
{
    if (!m_target || !m_target->isVisible() || !m_target->window()->windowHandle())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_target->window())
        return false;
    return m_when == Ready::kWhenUnblocked || m_target->isActiveWindow();
}

bool CTypeAhead::passesTo(QWindow* window)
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

void CTypeAhead::handOverWhenReady()
{
    if (!m_bHolding)
        return;
    if (targetReady())
        m_bArrived = true;
    // One key at a time, the target checked before each: a key may close its window (Return in a
    // sheet) or open another (a letter in the grid), which takes the keys after it.
    while (!m_held.isEmpty() && targetReady()) {
        const Key key = m_held.takeFirst();
        ++m_nGiving;
        m_windowSystem.deliver(key, m_target->window()->windowHandle());
        --m_nGiving;
    }
    // Once the window the keys went back to has the keyboard the window system sends it the keys
    // itself. A window opened by a key keeps the hold while it is open: a key the window system still
    // sends to the window behind it, which it blocks, would be dropped.
    if (m_when == Ready::kWhenUnblocked && m_held.isEmpty() && m_nGiving == 0 && targetReady()
        && m_target->isActiveWindow())
        Release();
}

void CTypeAhead::Release()
{
    if (!m_bHolding || !m_held.isEmpty())
        return;
    m_bHolding = false;
    m_windowSystem.stopListening();
    qApp->removeEventFilter(this);
}

void CTypeAhead::holdAsClosing(QWidget* closing)
{
    hold();
    QWindow* window = closing->windowHandle();
    // The window behind takes the keyboard before the closing one leaves the screen.
    m_windowSystem.passKeyboardBehind(window, window ? window->transientParent() : nullptr);
}

bool CTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bHolding || m_nGiving > 0 || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    // A key the window system sends reaches the window first, then its widget.
    QWindow* window = qobject_cast<QWindow*>(watched);
    if (auto* widget = qobject_cast<QWidget*>(watched))
        window = widget->window()->windowHandle();
    if (window && passesTo(window))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    keep({ key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
        key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()), key->timestamp() });
    return true;
}

} // namespace dravik
