#pragma once

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace dravik {

// The days some span starts or ends on, numbered in order: only those matter to which spans meet.
class SpreadDays {
public:
    void Add(qint64 julianDay) { m_days.push_back(julianDay); }
    // Once every day is added.
    void Number()
    {
        std::sort(m_days.begin(), m_days.end());
        m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
    }
    int Count() const { return int(m_days.size()); }
    int IndexOf(qint64 julianDay) const
    {
        return int(std::lower_bound(m_days.begin(), m_days.end(), julianDay) - m_days.begin());
    }

private:
    std::vector<qint64> m_days;
};

// Two indexes over days numbered 0..size-1 that find the latest of some spreads (by a Latest value
// and its Merge, which keeps the later of two and is associative), each step a walk up a tree of
// twice the days.

// Spreads mark a range of days; a day asks which latest spread holds it.
template <class Latest, class Merge> class LatestCovering {
public:
    LatestCovering(int size, Merge merge)
        : m_size(size)
        , m_merge(std::move(merge))
        , m_mark(size_t(2 * size))
    {
    }
    void Mark(int first, int last, const Latest& spread)
    {
        for (first += m_size, last += m_size + 1; first < last; first /= 2, last /= 2) {
            if (first & 1) {
                m_mark[size_t(first)] = m_merge(m_mark[size_t(first)], spread);
                ++first;
            }
            if (last & 1) {
                --last;
                m_mark[size_t(last)] = m_merge(m_mark[size_t(last)], spread);
            }
        }
    }
    Latest At(int day) const
    {
        Latest latest{};
        for (day += m_size; day > 0; day /= 2)
            latest = m_merge(latest, m_mark[size_t(day)]);
        return latest;
    }

private:
    int m_size;
    Merge m_merge;
    std::vector<Latest> m_mark;
};

// Spreads mark the day they start on; a range of days asks which latest spread starts within it.
template <class Latest, class Merge> class LatestStarting {
public:
    LatestStarting(int size, Merge merge)
        : m_size(size)
        , m_merge(std::move(merge))
        , m_latest(size_t(2 * size))
    {
    }
    void Mark(int day, const Latest& spread)
    {
        for (day += m_size; day > 0; day /= 2)
            m_latest[size_t(day)] = m_merge(m_latest[size_t(day)], spread);
    }
    Latest Within(int first, int last) const
    {
        Latest latest{};
        for (first += m_size, last += m_size + 1; first < last; first /= 2, last /= 2) {
            if (first & 1) {
                latest = m_merge(latest, m_latest[size_t(first)]);
                ++first;
            }
            if (last & 1) {
                --last;
                latest = m_merge(latest, m_latest[size_t(last)]);
            }
        }
        return latest;
    }

private:
    int m_size;
    Merge m_merge;
    std::vector<Latest> m_latest;
};

} // namespace dravik
