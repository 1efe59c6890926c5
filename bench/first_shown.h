#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>

class QWidget;

namespace benchhome {

// When a command first shows the user something of its own: from its making until the first paint
// of a window that was not up then (the command's progress, a waiting window, a box) or of a window
// inside the frame that was not there then (the command's new window). What was up already
// repainting is not the command's answer.
class FirstShown : public QObject {
public:
    FirstShown();
    ~FirstShown() override;
    FirstShown(const FirstShown&) = delete;
    FirstShown& operator=(const FirstShown&) = delete;

    // Milliseconds to that paint; negative while nothing new was painted.
    double ms() const { return m_shownNs < 0 ? -1.0 : double(m_shownNs) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isNew(const QWidget* widget) const;

    QSet<const QWidget*> m_before;
    QElapsedTimer m_clock;
    qint64 m_shownNs = -1;
};

} // namespace benchhome
