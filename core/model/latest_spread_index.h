#pragma once

#include <QDate>
#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace dravik {

// The days some span starts or ends on, numbered in order: only those matter to which spans meet.
class SpreadDays {
public:
    void add(qint64 julianDay) { m_days.push_back(julianDay); }
    // Once every day is added.
    void number()
    {
        std::sort(m_days.begin(), m_days.end());
        m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
    }
    int count() const { return int(m_days.size()); }
    int indexOf(qint64 julianDay) const
    {
        return int(std::lower_bound(m_days.begin(), m_days.end(), julianDay) - m_days.begin());
    }

    // The days of spreads (start and end, Julian days) and of users (start and end, either invalid).
    template <class Spreads, class Users> static SpreadDays of(const Spreads& spreads, const Users& users)
    {
        SpreadDays days;
        for (const auto& s : spreads) {
            days.add(s.start);
            days.add(s.end);
        }
        for (const auto& u : users)
            for (const QDate& d : { u.start, u.end })
                if (d.isValid())
                    days.add(d.toJulianDay());
        days.number();
        return days;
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
    void mark(int first, int last, const Latest& spread)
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
    Latest at(int day) const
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
    void mark(int day, const Latest& spread)
    {
        for (day += m_size; day > 0; day /= 2)
            m_latest[size_t(day)] = m_merge(m_latest[size_t(day)], spread);
    }
    Latest within(int first, int last) const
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

// The latest of some spreads that meets a task's span, for spreads marked over the days they cover.
template <class Latest, class Merge> class LatestReaching {
public:
    LatestReaching(SpreadDays days, const Merge& merge)
        : m_days(std::move(days))
        , m_merge(merge)
        , m_covering(m_days.count(), merge)
        , m_starting(m_days.count(), merge)
    {
    }
    // A spread over first..last (Julian days, both among the days).
    void mark(qint64 first, qint64 last, const Latest& spread)
    {
        const int from = m_days.indexOf(first);
        m_covering.mark(from, m_days.indexOf(last), spread);
        m_starting.mark(from, spread);
    }
    // A spread meets a task whose span starts or ends within it or covers its first day: for an
    // ordered span, every spread holding its first day or starting within it.
    Latest reaching(const QDate& start, const QDate& end) const
    {
        if (start.isValid() && end.isValid() && start <= end) {
            const int first = m_days.indexOf(start.toJulianDay()), last = m_days.indexOf(end.toJulianDay());
            return m_merge(m_covering.at(first), m_starting.within(first, last));
        }
        Latest latest{};
        for (const QDate& d : { start, end })
            if (d.isValid())
                latest = m_merge(latest, m_covering.at(m_days.indexOf(d.toJulianDay())));
        return latest;
    }

private:
    SpreadDays m_days;
    Merge m_merge;
    LatestCovering<Latest, Merge> m_covering;
    LatestStarting<Latest, Merge> m_starting;
};

} // namespace dravik
