#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace dravik {

// The widest of a column's texts, up to a cap, for a grid whose texts change far less often than its
// window's size: the walk over the rows stops as soon as one text needs the cap, and the next call
// goes on from there, so a window resized many times measures each text at most once until the texts
// change (Reset). A column repeats most of its texts (owners, resources, costs), and measuring a text
// means shaping it, so each distinct text is measured once.
class LongestTextScan {
public:
    // text(row) is that row's text and width(text) the width it wants; the result is never above cap.
    // estimate(text), when given, is what the text would want at most, found without shaping it: a
    // text estimated no wider than the widest so far is not measured (a column of a large plan holds
    // as many distinct texts as tasks, costs and predecessor lists, and shaping each would cost more
    // than the rest of the opening).
    int widest(int rowCount, int cap, const std::function<QString(int)>& text,
        const std::function<int(const QString&)>& width, const std::function<int(const QString&)>& estimate = {});
    void reset();

    // How many rows were walked, and how many distinct texts measured, since the last Reset.
    int measuredRows() const { return m_rows; }
    int measuredTexts() const { return int(m_widths.size()); }

private:
    int m_rows = 0;
    int m_widest = 0;
    QHash<QString, int> m_widths;
};

} // namespace dravik
