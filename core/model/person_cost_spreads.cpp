/*
 * Logs users and spreads as they come and works out the shares in one go. AddUser and spread take
 * ticks from one counter, which lets settle tell whether a spread was made before or after a task
 * began using the person.
 */
#include "core/model/person_cost_spreads.h"

#include <algorithm>

#include "core/model/cost_rule.h"
#include "core/model/latest_spread_index.h"

namespace dravik {

namespace {

// The latest of a person's spreads, by its place among them; -1 for none.
struct LatestSpread {
    int index = -1;
};
// The default index of -1 loses to every spread, so unmarked days change nothing.
const auto later = [](const LatestSpread& a, const LatestSpread& b) { return a.index >= b.index ? a : b; };

} // namespace

void PersonCostSpreads::AddUser(qsizetype pos, const QDate& start, const QDate& end)
{
    // Indexes only grow, so each day's list stays sorted, as the binary search in shareAt needs.
    const int index = int(m_users.size());
    m_users.push_back({ pos, start, end, m_tick++ });
    if (start.isValid() && end.isValid())
        for (qint64 d = start.toJulianDay(); d <= end.toJulianDay(); ++d)
            m_byDay[d].push_back(index);
}

void PersonCostSpreads::spread(const QDate& start, const QDate& end)
{
    m_spreads.push_back({ start.toJulianDay(), end.toJulianDay(), m_tick++, int(m_users.size()) });
}

double PersonCostSpreads::shareAt(const User& user, int users, const DayRate& rate) const
{
    // Those of the day's users that were there when the spread was made.
    const auto sharersOn = [&](const QDate& day) {
        const auto it = m_byDay.find(day.toJulianDay());
        if (it == m_byDay.end())
            return 0;
        // With users 0, 2 and 5 on the day and a spread that saw 3 users, this gives 2: user 5
        // came later.
        return int(std::lower_bound(it->second.begin(), it->second.end(), users) - it->second.begin());
    };
    return CostRule::personAmount(user.start, user.end, rate, sharersOn);
}

void PersonCostSpreads::settle(const DayRate& rate, const std::function<void(qsizetype pos, double amount)>& setShare)
{
    if (m_spreads.empty())
        return;
    LatestReaching<LatestSpread, decltype(later)> reaching(SpreadDays::of(m_spreads, m_users), later);
    for (int i = 0; i < int(m_spreads.size()); ++i)
        reaching.mark(m_spreads[size_t(i)].start, m_spreads[size_t(i)].end, { i });
    for (const User& u : m_users) {
        const LatestSpread latest = reaching.reaching(u.start, u.end);
        // The latest spread has the highest tick, so if it is older than the user, all that meet
        // the span are.
        if (latest.index < 0 || m_spreads[size_t(latest.index)].tick < u.tick)
            continue;
        setShare(u.pos, shareAt(u, m_spreads[size_t(latest.index)].users, rate));
    }
    // Users and ticks stay, so later spreads still count them.
    m_spreads.clear();
}

} // namespace dravik
