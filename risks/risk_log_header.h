#pragma once

#include <QHeaderView>

namespace dravik {

// The risk log's column header: one caption over the detail columns, which together hold one text
// per row, drawn as a single section with no dividers between them.
class CRiskLogHeader : public QHeaderView {
    Q_OBJECT
public:
    // Sections first to last (logical indexes) are drawn as one, with the first's caption.
    CRiskLogHeader(int first, int last, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_first;
    int m_last;
};

} // namespace dravik
