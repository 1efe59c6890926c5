/*
 * Snapshots the visible windows and their MDI subwindows, then filters the application's events
 * until a paint reaches a widget in a window outside that snapshot, and keeps the time elapsed.
 */
#include "bench/first_shown.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace benchhome {

FirstShown::FirstShown()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A hidden window stays out of the set, so showing it later counts as new.
        if (!window->isVisible())
            continue;
        m_before.insert(window);
        for (const QMdiSubWindow* inside : window->findChildren<QMdiSubWindow*>())
            m_before.insert(inside);
    }
    QApplication::instance()->installEventFilter(this);
    m_clock.start();
}

FirstShown::~FirstShown()
{
    QApplication::instance()->removeEventFilter(this);
}

bool FirstShown::isNew(const QWidget* widget) const
{
    // Paints arrive at child widgets, so the parents are climbed too: a label in a new subwindow
    // counts although the main frame is old.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if ((at->isWindow() || qobject_cast<const QMdiSubWindow*>(at)) && !m_before.contains(at))
            return true;
    return false;
}

bool FirstShown::eventFilter(QObject* watched, QEvent* event)
{
    if (m_shownNs < 0 && event->type() == QEvent::Paint) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->isVisible() && isNew(widget))
            m_shownNs = m_clock.nsecsElapsed();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace benchhome
