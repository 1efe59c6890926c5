#include "risks/risk_log_header.h"

#include <QPainter>

namespace dravik {

CRiskLogHeader::CRiskLogHeader(int first, int last, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_first(first)
    , m_last(last)
{
}

void CRiskLogHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex < m_first || logicalIndex > m_last) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Each section of the span paints the whole span, so whichever of them is repainted shows it
    // whole; the painter keeps to the area being repainted.
    const int left = sectionViewportPosition(m_first);
    const int right = sectionViewportPosition(m_last) + sectionSize(m_last);
    const QRect span(left, rect.top(), right - left, rect.height());
    painter->save();
    painter->setClipRect(rect);
    QHeaderView::paintSection(painter, span, m_first);
    painter->restore();
}

} // namespace dravik
