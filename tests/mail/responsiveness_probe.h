#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace mailtest {

// Watches whether the caller's thread answers events while a wait of interest is under way: a timer
// asks every 10 ms, and the probe counts the answers that end or start while `counts` says the wait
// is on. A thread blocked on the wait answers nothing until the wait is over; a busy machine only
// spreads the answers out, and may stall the thread now and then for reasons of its own. So a test
// holds to what a blocked thread cannot show (answers while the wait is on), never to how late an
// answer came. The gaps are kept to say what happened when a test fails.
class ResponsivenessProbe {
public:
    explicit ResponsivenessProbe(std::function<bool()> counts = [] { return true; })
        : m_counts(std::move(counts))
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 gap = m_since.restart();
            const bool counting = m_counts();
            if (m_counting || counting) {
                ++m_answers;
                m_longest = std::max(m_longest, gap);
                m_spanned += gap;
            }
            m_counting = counting;
        });
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.start(10);
        m_since.start();
    }

    void stop() { m_tick.stop(); }
    int answers() const { return m_answers; }
    qint64 longest() const { return m_longest; }
    // The time the counted answers cover.
    qint64 spanned() const { return m_spanned; }
    // The thread answered again and again while the wait was on.
    bool answeredWhileWaiting(int atLeast) const { return m_answers >= atLeast; }

private:
    std::function<bool()> m_counts;
    QTimer m_tick;
    QElapsedTimer m_since;
    bool m_counting = false;
    int m_answers = 0;
    qint64 m_longest = 0;
    qint64 m_spanned = 0;
};

} // namespace mailtest
