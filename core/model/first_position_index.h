#pragma once

#include <QHash>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace dravik {

// The first position at which each key (a task number, a row number) was added. A plan's numbers
// run from 1 with few gaps, so they index a table in the order of the numbers, and a rebuild or a
// look-up walking the plan goes through memory in order instead of across a hash that outgrows the
// caches; a key far beyond the count of keys (added or expected), or below zero, goes to a hash
// instead, so the table never grows faster than the keys.
class FirstPositionIndex {
public:
    // Empties the index; about count keys are expected.
    void Clear(qsizetype count = 0);
    // About count keys are expected, those added so far kept.
    void expect(qsizetype count) { m_expected = std::max(m_expected, count); }
    // False, and nothing changed, when the key was added before.
    bool add(int key, qsizetype pos);
    // -1 when the key was never added.
    qsizetype find(int key) const;
    // Every key from `from` on becomes the next one up, at the position it had, and `from` is free; false,
    // with nothing changed, where that cannot be done in place (a key kept in the hash, or one that
    // would leave the table).
    bool shiftUpFrom(int from);

private:
    bool fits(int key) const { return key >= 0 && qsizetype(key) <= 4 * std::max(m_expected, m_added) + 64; }

    qsizetype m_expected = 0;
    qsizetype m_added = 0;
    std::vector<qsizetype> m_table; // -1 where no key was added
    QHash<int, qsizetype> m_hash;
};

} // namespace dravik
