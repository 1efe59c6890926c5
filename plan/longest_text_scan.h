#pragma once

#include <functional>

namespace dravik {

// The widest of a column's texts, up to a cap, for a grid whose texts change far less often than its
// window's size: the walk over the rows stops as soon as one text needs the cap, and the next call
// goes on from there, so a window resized many times measures each text at most once until the texts
// change (Reset).
class LongestTextScan {
public:
    // measure(row) is the width that row's text wants; the result is never above cap.
    int Widest(int rowCount, int cap, const std::function<int(int)>& measure);
    void Reset();

    // How many rows were measured since the last Reset.
    int measuredRows() const { return m_rows; }

private:
    int m_rows = 0;
    int m_widest = 0;
};

} // namespace dravik
