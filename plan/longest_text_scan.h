#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace dravik {

// The widest of a column's texts among the rows seen so far, up to a cap. A large plan's grid shows a
// few dozen of its rows at a time, and measuring a text means shaping it, so a column is fitted to
// the rows the user has seen and widened as more come into view, never to rows nobody looked at.
// Each row is measured once until the texts change (Reset), and a row past the point where one text
// needed the cap is left for a later, wider call. A column repeats most of its texts (owners,
// resources, costs), so each distinct text is measured once.
class LongestTextScan {
public:
    // rows are the rows in view; text(row) is that row's text and width(text) the width it wants. The
    // result covers every row seen since the last Reset and is never above cap. estimate(text), when
    // given, is what the text would want at most, found without shaping it: a text estimated no
    // wider than the widest so far is not measured.
    int widest(std::span<const int> rows, int cap, const std::function<QString(int)>& text,
        const std::function<int(const QString&)>& width, const std::function<int(const QString&)>& estimate = {});
    void reset();

    // How many rows were measured, and how many distinct texts, since the last Reset.
    int measuredRows() const { return m_rowCount; }
    int measuredTexts() const { return int(m_widths.size()); }

private:
    bool seen(int row) const { return row < int(m_seen.size()) && m_seen[size_t(row)]; }

    std::vector<bool> m_seen;
    int m_rowCount = 0;
    int m_widest = 0;
    QHash<QString, int> m_widths;
};

} // namespace dravik
