#pragma once

#include <QDate>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dravik {

// The spreads of one person's cost over a cost update, kept instead of made at once. A spread over a
// span sets the share of every task then using the person whose span meets it, from the tasks using
// the person at that moment; a later spread overwrites what an earlier one set. So each task's share
// is the one its last spread gives, and settle() works that out once per task, with the users that
// spread saw, instead of walking the tasks near every span at every spread: the work grows with the
// users, the spreads and the users' days, not with how many users crowd each day.
class PersonCostSpreads {
public:
    // A task that uses the person from now on, with its planned dates (either may be invalid).
    void AddUser(qsizetype pos, const QDate& start, const QDate& end);
    // A spread over start..end (both valid, start not after end) made now.
    void spread(const QDate& start, const QDate& end);
    bool hasSpreads() const { return !m_spreads.empty(); }

    // The person's rate on a working day; none on a day off.
    using DayRate = std::function<std::optional<double>(const QDate& day)>;
    // Hands each user a spread reached the share the last such spread gave it: its days' rates, each
    // divided by how many of the users of that moment were on that day. The spreads are then forgotten.
    void settle(const DayRate& rate, const std::function<void(qsizetype pos, double amount)>& setShare);

private:
    struct User {
        qsizetype pos;
        QDate start;
        QDate end;
        int tick; // when it started using the person
    };
    struct SpreadMade {
        qint64 start;
        qint64 end;
        int tick;
        int users; // how many used the person then
    };

    double shareAt(const User& user, int users, const DayRate& rate) const;

    std::vector<User> m_users;
    std::vector<SpreadMade> m_spreads;
    // Per day: the users (by order of adding) whose span covers it.
    std::unordered_map<qint64, std::vector<int>> m_byDay;
    int m_tick = 0;
};

} // namespace dravik
