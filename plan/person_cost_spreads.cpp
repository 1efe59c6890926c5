/*
 * Works out what each user's span of days costs after a series of spreads, setting a user's share
 * at most once per Settle however many spreads met it. AddUser and Spread only record, stamped
 * from one shared tick, so the order of those calls decides which users a spread counts. Settle
 * then finds for each user the latest spread that meets the span and, if it was made after the
 * user was added, has ShareAt add up the day rates, split among the users present at that spread.
 */
#include "plan/person_cost_spreads.h"

#include <algorithm>

namespace dravik {

namespace {

// The latest spread over each day, over days numbered 0..size-1: spreads mark a range, a day asks.
class LatestCovering {
public:
    // Node n has the children 2n and 2n + 1, and day d sits at node size + d; -1 means no spread.
    explicit LatestCovering(int size)
        : m_size(size)
        , m_mark(size_t(2 * size), -1)
    {
    }
    void Mark(int first, int last, int spread)
    {
        // The range is half open from here on. With size 4, marking days 1 to 3 starts at 5 and 8,
        // sets nodes 5 and 3 and stops at 2 and 2; At(2) then meets the mark on its walk 6, 3, 1.
        for (first += m_size, last += m_size + 1; first < last; first /= 2, last /= 2) {
            if (first & 1) {
                m_mark[size_t(first)] = std::max(m_mark[size_t(first)], spread);
                ++first;
            }
            if (last & 1) {
                --last;
                m_mark[size_t(last)] = std::max(m_mark[size_t(last)], spread);
            }
        }
    }
    int At(int day) const
    {
        int latest = -1;
        for (day += m_size; day > 0; day /= 2)
            latest = std::max(latest, m_mark[size_t(day)]);
        return latest;
    }

private:
    int m_size;
    std::vector<int> m_mark;
};

// The latest spread starting on each day, asked over a range of days.
class LatestStarting {
public:
    explicit LatestStarting(int size)
        : m_size(size)
        , m_latest(size_t(2 * size), -1)
    {
    }
    void Mark(int day, int spread)
    {
        // Every node above the day takes the mark too, so Within can read a whole block of days
        // from one node.
        for (day += m_size; day > 0; day /= 2)
            m_latest[size_t(day)] = std::max(m_latest[size_t(day)], spread);
    }
    int Within(int first, int last) const
    {
        int latest = -1;
        for (first += m_size, last += m_size + 1; first < last; first /= 2, last /= 2) {
            if (first & 1) {
                latest = std::max(latest, m_latest[size_t(first)]);
                ++first;
            }
            if (last & 1) {
                --last;
                latest = std::max(latest, m_latest[size_t(last)]);
            }
        }
        return latest;
    }

private:
    int m_size;
    std::vector<int> m_latest;
};

} // namespace

void PersonCostSpreads::AddUser(qsizetype pos, const QDate& start, const QDate& end)
{
    const int index = int(m_users.size());
    m_users.push_back({ pos, start, end, m_tick++ });
    // Indexes join a day's list in rising order, which the binary search in ShareAt needs. A
    // reversed span lists no days.
    if (start.isValid() && end.isValid())
        for (qint64 d = start.toJulianDay(); d <= end.toJulianDay(); ++d)
            m_byDay[d].push_back(index);
}

void PersonCostSpreads::Spread(const QDate& start, const QDate& end)
{
    // The user count fixes who shares: users added later have an index at or above it.
    m_spreads.push_back({ start.toJulianDay(), end.toJulianDay(), m_tick++, int(m_users.size()) });
}

double PersonCostSpreads::ShareAt(const User& user, int users, const DayRate& rate) const
{
    double amount = 0.0;
    if (!user.start.isValid() || !user.end.isValid())
        return amount;
    for (QDate d = user.start; d <= user.end; d = d.addDays(1)) {
        const std::optional<double> dayRate = rate(d);
        if (!dayRate)
            continue;
        // Those of the day's users that were there when the spread was made.
        const auto it = m_byDay.find(d.toJulianDay());
        // With the day's users 0, 2 and 5 and a count of 3, two indexes lie below 3, so a rate of
        // 100 gives 50 each.
        int sharers = 0;
        if (it != m_byDay.end())
            sharers = int(std::lower_bound(it->second.begin(), it->second.end(), users) - it->second.begin());
        amount += *dayRate / qMax(1, sharers);
    }
    return amount;
}

void PersonCostSpreads::Settle(const DayRate& rate, const std::function<void(qsizetype pos, double amount)>& setShare)
{
    if (m_spreads.empty())
        return;
    // Only the days some span starts or ends on matter to which spreads meet which users.
    std::vector<qint64> days;
    days.reserve(2 * (m_spreads.size() + m_users.size()));
    for (const SpreadMade& s : m_spreads) {
        days.push_back(s.start);
        days.push_back(s.end);
    }
    for (const User& u : m_users)
        for (const QDate& d : { u.start, u.end })
            if (d.isValid())
                days.push_back(d.toJulianDay());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    const auto dayIndex = [&](qint64 jd) { return int(std::lower_bound(days.begin(), days.end(), jd) - days.begin()); };

    LatestCovering covering(int(days.size()));
    LatestStarting starting(int(days.size()));
    for (int i = 0; i < int(m_spreads.size()); ++i) {
        const int first = dayIndex(m_spreads[size_t(i)].start), last = dayIndex(m_spreads[size_t(i)].end);
        covering.Mark(first, last, i);
        starting.Mark(first, i);
    }
    for (const User& u : m_users) {
        // A spread meets a user whose span starts or ends within it or covers its first day: for an
        // ordered span, every spread holding its first day or starting within it.
        int latest = -1;
        if (u.start.isValid() && u.end.isValid() && u.start <= u.end) {
            const int first = dayIndex(u.start.toJulianDay()), last = dayIndex(u.end.toJulianDay());
            // For a user on days 10 to 20 and a spread on 12 to 14, day 10 is not covered, but the
            // spread starts within the span, so Within finds it.
            latest = std::max(covering.At(first), starting.Within(first, last));
        } else {
            // A reversed or half-dated span is tested at each valid end; if a spread meets it, its
            // share comes out as 0.
            for (const QDate& d : { u.start, u.end })
                if (d.isValid())
                    latest = std::max(latest, covering.At(dayIndex(d.toJulianDay())));
        }
        // Spreads are numbered in tick order, so when the latest one is older than the user, the
        // others that meet it are too, and no share is set.
        if (latest < 0 || m_spreads[size_t(latest)].tick < u.tick)
            continue;
        setShare(u.pos, ShareAt(u, m_spreads[size_t(latest)].users, rate));
    }
    // The users and their day lists stay, so spreads made after this still count them.
    m_spreads.clear();
}

} // namespace dravik
