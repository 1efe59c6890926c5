#pragma once

#include <QList>
#include <QTableView>

class QWidget;

namespace dravik {

// The base of the program's grids: a table view whose title row is its header, whose rows have one
// fixed height, and whose columns take their widths in twips as the grids were designed, grown with
// the font in use so that text measured in a narrower face still fits; a column given no width takes
// the width of its title. The in-place cell editors are its delegates.
class CGridView : public QTableView {
    Q_OBJECT
public:
    explicit CGridView(QWidget* parent = nullptr);

    // Every row this high; the user can't resize them.
    void setRowHeightTwips(int twips);
    // One width per column in twips, 0 for "as wide as its title".
    void setColumnWidthsTwips(const QList<int>& twips);
    QList<int> columnWidths() const;
    // Widths the user set survive a refill of the model.
    void restoreColumnWidths(const QList<int>& widths);
    // An editor open over a cell writes its value back and closes; scrolling does this too, so an
    // edit is never lost by moving the view.
    void commitOpenEditor();

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    // The average character width, in pixels, of the font the widths were measured in, and what a
    // cell takes beside its text that the measured grid did not.
    static constexpr double kDesignCharWidth = 5.0;
    static constexpr int kCellPadding = 6;
};

} // namespace dravik
