#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace mailtest {

// Measures how soon the caller's thread answers events: a timer asks every 10 ms, and the probe
// keeps the gaps between answers while `counts` says the wait of interest is under way. A frozen
// window shows as one gap as long as the wait; a busy machine as the odd late answer, which is why
// the share of late answers is what a test holds to, beside a bound on the longest gap.
class ResponsivenessProbe {
public:
    explicit ResponsivenessProbe(std::function<bool()> counts = [] { return true; })
        : m_counts(std::move(counts))
    {
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 gap = m_since.restart();
            if (m_counting) {
                ++m_answers;
                m_longest = std::max(m_longest, gap);
                if (gap > kAnswerMs)
                    ++m_late;
            }
            m_counting = m_counts();
        });
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.start(10);
        m_since.start();
    }

    // The window answers an event within this, as a user expects of it.
    static constexpr qint64 kAnswerMs = 100;

    void stop() { m_tick.stop(); }
    int answers() const { return m_answers; }
    qint64 longest() const { return m_longest; }
    // The share of answers later than kAnswerMs.
    double lateShare() const { return m_answers ? double(m_late) / m_answers : 1.0; }

private:
    std::function<bool()> m_counts;
    QTimer m_tick;
    QElapsedTimer m_since;
    bool m_counting = false;
    int m_answers = 0;
    int m_late = 0;
    qint64 m_longest = 0;
};

} // namespace mailtest
