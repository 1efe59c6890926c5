#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace mailtest {

// Watches whether the caller's thread answers events while a wait of interest is under way: a timer
// asks every 10 ms, and the probe keeps the gaps between answers that end or start while `counts`
// says the wait is on. A thread blocked on the wait shows as one gap covering it; a busy machine only
// spreads the answers out. So a test holds to what a blocked thread cannot show (answers all through
// the wait, and no single gap covering most of it), never to how late the odd answer came.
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
    // The thread answered again and again during the wait, never leaving most of it unanswered.
    bool answeredAllThrough(int atLeast) const { return m_answers >= atLeast && m_longest * 2 < m_spanned; }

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
