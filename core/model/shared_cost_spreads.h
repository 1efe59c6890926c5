#pragma once

#include <QDate>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace dravik {

// The spreads of one sharable resource's cost over a cost update, kept instead of made at once. A
// spread over a span, made for one task, sets the share of every other-numbered task using the
// resource whose span meets it: the rate of that task's first day, divided by how many of those
// same tasks cover the day. A later spread overwrites what an earlier one set, so each task keeps
// what its last spread gives, and settle() works that out once per task instead of walking every
// task near each span at every spread: the work grows with the users and the spreads, not with
// their product. A spread counts the users of its moment, so the spreads kept are settled before a
// user is added.
class SharedCostSpreads {
public:
    // The resource's rate on a day, and where a task's share goes.
    using DayRate = std::function<double(const QDate& day)>;
    using SetShare = std::function<void(qsizetype pos, double amount)>;
    SharedCostSpreads(DayRate rate, SetShare setShare);

    // A task using the resource from now on, with its planned dates (either may be invalid) and its
    // number; the spreads made before it are settled first.
    void AddUser(qsizetype pos, const QDate& start, const QDate& end, int taskNo);
    // A spread over start..end (both valid, start not after end) made for the task numbered taskNo.
    void spread(const QDate& start, const QDate& end, int taskNo);
    bool hasSpreads() const { return !m_spreads.empty(); }

    // Hands each user a spread reached the share the last such spread gave it, with the resource's
    // rate on a day; the spreads are then forgotten.
    void settle();

private:
    struct User {
        qsizetype pos;
        QDate start;
        QDate end;
        int taskNo;
    };
    struct SpreadMade {
        qint64 start;
        qint64 end;
        int taskNo;
    };

    DayRate m_rate;
    SetShare m_setShare;
    std::vector<User> m_users;
    std::vector<SpreadMade> m_spreads;
};

} // namespace dravik
