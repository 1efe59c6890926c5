#include "core/model/shared_cost_spreads.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model/cost_rule.h"
#include "core/model/latest_spread_index.h"

namespace dravik {

namespace {

// The latest spread, and the latest made for another task number than that one's (-1 for none): a
// task never takes a share from a spread made for its own number, so when the latest spread
// reaching it is one of those, the other is the one it keeps.
struct LatestTwo {
    int first = -1;
    int other = -1;
};

// The sharers of a day: users that cover the day and meet a span, counted over many such questions at
// once by one sweep over the users' starts with a count of their ends.
class SharerCount {
public:
    struct Question {
        qint64 startBy; // users starting on or before this day
        qint64 endFrom; // and ending on or after this one
        int answer = 0;
    };

    static void answer(std::vector<Question>& questions, std::vector<std::pair<qint64, qint64>> spans)
    {
        std::sort(spans.begin(), spans.end());
        std::vector<qint64> ends;
        ends.reserve(spans.size());
        for (const auto& span : spans)
            ends.push_back(span.second);
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        std::vector<int> tree(ends.size() + 1, 0); // counts of ends, summed from the first
        const auto add = [&](qint64 end) {
            for (size_t i = size_t(std::lower_bound(ends.begin(), ends.end(), end) - ends.begin()) + 1; i < tree.size();
                 i += i & (~i + 1))
                ++tree[i];
        };
        const auto endingBefore = [&](qint64 day) {
            int n = 0;
            for (size_t i = size_t(std::lower_bound(ends.begin(), ends.end(), day) - ends.begin()); i > 0;
                 i -= i & (~i + 1))
                n += tree[i];
            return n;
        };
        std::vector<size_t> order(questions.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return questions[a].startBy < questions[b].startBy; });
        size_t added = 0;
        for (const size_t q : order) {
            while (added < spans.size() && spans[added].first <= questions[q].startBy)
                add(spans[added++].second);
            questions[q].answer = int(added) - endingBefore(questions[q].endFrom);
        }
    }
};

} // namespace

SharedCostSpreads::SharedCostSpreads(DayRate rate, SetShare setShare)
    : m_rate(std::move(rate))
    , m_setShare(std::move(setShare))
{
}

void SharedCostSpreads::AddUser(qsizetype pos, const QDate& start, const QDate& end, int taskNo)
{
    settle();
    m_users.push_back({ pos, start, end, taskNo });
}

void SharedCostSpreads::spread(const QDate& start, const QDate& end, int taskNo)
{
    m_spreads.push_back({ start.toJulianDay(), end.toJulianDay(), taskNo });
}

void SharedCostSpreads::settle()
{
    if (m_spreads.empty())
        return;
    const auto later = [this](const LatestTwo& a, const LatestTwo& b) {
        LatestTwo best;
        for (const int c : { a.first, a.other, b.first, b.other })
            best.first = std::max(best.first, c);
        if (best.first < 0)
            return best;
        const int taken = m_spreads[size_t(best.first)].taskNo;
        for (const int c : { a.first, a.other, b.first, b.other })
            if (c >= 0 && m_spreads[size_t(c)].taskNo != taken)
                best.other = std::max(best.other, c);
        return best;
    };

    LatestReaching<LatestTwo, decltype(later)> reaching(SpreadDays::of(m_spreads, m_users), later);
    for (int i = 0; i < int(m_spreads.size()); ++i)
        reaching.mark(m_spreads[size_t(i)].start, m_spreads[size_t(i)].end, { i, -1 });

    // Each user's last spread made for another task number.
    struct Share {
        qsizetype pos;
        QDate day; // the user's first day, whose rate it takes
        size_t question; // how many share that day, or none for a day no user covers
    };
    std::vector<Share> shares;
    std::vector<SharerCount::Question> questions;
    std::unordered_map<quint64, size_t> asked; // by spread and day, each asked once
    std::unordered_map<int, std::vector<const User*>> byTaskNo;
    for (const User& u : m_users)
        byTaskNo[u.taskNo].push_back(&u);
    std::vector<int> spreadOf; // of each question
    for (const User& u : m_users) {
        const LatestTwo latest = reaching.reaching(u.start, u.end);
        const int spread
            = latest.first >= 0 && m_spreads[size_t(latest.first)].taskNo != u.taskNo ? latest.first : latest.other;
        if (spread < 0)
            continue;
        // The spread's sharers of the day: users meeting its span and covering the day, so starting by
        // the earlier of the day and the span's end and ending on or after the later of the day and
        // the span's start.
        size_t question = SIZE_MAX;
        if (u.start.isValid()) {
            const qint64 day = u.start.toJulianDay();
            const auto [at, added] = asked.try_emplace((quint64(spread) << 32) | quint32(day), questions.size());
            if (added) {
                questions.push_back(
                    { std::min(day, m_spreads[size_t(spread)].end), std::max(day, m_spreads[size_t(spread)].start) });
                spreadOf.push_back(spread);
            }
            question = at->second;
        }
        shares.push_back({ u.pos, u.start, question });
    }

    std::vector<std::pair<qint64, qint64>> spans;
    spans.reserve(m_users.size());
    for (const User& u : m_users)
        if (u.start.isValid() && u.end.isValid() && u.start <= u.end)
            spans.emplace_back(u.start.toJulianDay(), u.end.toJulianDay());
    SharerCount::answer(questions, std::move(spans));
    // Users of the spread's own task number are no sharers of it.
    for (size_t q = 0; q < questions.size(); ++q)
        for (const User* u : byTaskNo[m_spreads[size_t(spreadOf[q])].taskNo])
            if (u->start.isValid() && u->end.isValid() && u->start <= u->end
                && u->start.toJulianDay() <= questions[q].startBy && u->end.toJulianDay() >= questions[q].endFrom)
                --questions[q].answer;

    for (const Share& s : shares) {
        const int sharers = s.question == SIZE_MAX ? 0 : questions[s.question].answer;
        m_setShare(s.pos, CostRule::sharedAmount(m_rate(s.day), sharers));
    }
    m_spreads.clear();
}

} // namespace dravik
