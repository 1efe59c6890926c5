#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;

namespace dravik {

// Keys typed while a window is still on its way: kept in order until the field that should have had
// them is there, then handed to it as if typed into it; once it is there, later keys go straight on.
class CTypeAhead {
public:
    void Add(const QKeyEvent& key);
    // Hands the kept keys to the field and sends every later one there too; null forgets them.
    void SetTarget(QWidget* field);
    bool HasTarget() const { return !m_target.isNull(); }
    QString PendingText() const;

private:
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    void Deliver(const Key& key);

    QList<Key> m_pending;
    QPointer<QWidget> m_target;
};

} // namespace dravik
