/*
 * Shows a print job's pages in a scrolling grid by having the job draw each page at screen scale.
 * Layout, fit and page size decide the zoom, the zoom decides the cell size, and the cell size
 * decides the scroll ranges and which pages a paint touches, so changes must be worked through in
 * that order. Pages are drawn into pictures kept for reuse until the scale changes, or straight
 * onto the view when a picture would be too large. The current page follows the scroll bar, except
 * while m_placing marks a move made by the code itself.
 */
#include "shell/preview_page_view.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace dravik {

namespace {

constexpr int kGap = 10; // around and between pages, in device-independent pixels
constexpr double kSmallestZoom = 0.02;
constexpr double kLargestZoom = 8.0;
// How wide a page is in the overview of all pages.
constexpr int kOverviewPageWidth = 160;

} // namespace

CPreviewPageView::CPreviewPageView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Stores the pointers without taking ownership: job and info must stay alive until clear or
// another setJob, and a job with pages needs an info, as painting dereferences it.
void CPreviewPageView::setJob(CPrintJob* job, CPrintInfo* info, QSize pageSize, QSizeF dpi, int pageCount)
{
    m_job = job;
    m_info = info;
    m_pageSize = pageSize;
    // A missing resolution becomes 96, which also keeps the size calculations from dividing by
    // zero.
    m_dpi = QSizeF(dpi.width() > 0 ? dpi.width() : 96, dpi.height() > 0 ? dpi.height() : 96);
    m_pageCount = job ? std::max(pageCount, 0) : 0;
    m_current = 1;
    // Zero matches no page, so setting page 1 below sends the signal even if the previous job also
    // stood on page 1.
    m_lastCurrent = 0;
    dropPictures();
    // The fit sets the zoom on which the scroll ranges depend, so it comes first.
    applyFit();
    // A new range can move the scroll bar's value; the flag keeps scrollContentsBy from taking
    // that for the user's scrolling.
    m_placing = true;
    updateScrollBars();
    m_placing = false;
    viewport()->update();
    if (m_pageCount > 0)
        setCurrentPage(1);
    else
        emit currentPageChanged(0);
}

void CPreviewPageView::clear()
{
    setJob(nullptr, nullptr, QSize(), QSizeF(), 0);
}

void CPreviewPageView::dropPictures()
{
    m_kept.clear();
    // clear alone may keep the list's storage; squeeze gives it back.
    m_kept.squeeze();
}

int CPreviewPageView::columnsShown() const
{
    switch (m_layout) {
    case Layout::SinglePage:
        return 1;
    case Layout::FacingPages:
        return 2;
    case Layout::AllPages:
        break;
    }
    const int cell = std::max(cellSize().width(), 1);
    // One gap is taken off for the left edge, as each cell brings just the gap on its other side.
    // A view 700 wide with cells of 170 holds 690 / 170 = 4 columns.
    return std::max(1, (viewport()->width() - kGap) / cell);
}

QSize CPreviewPageView::pageOnScreen() const
{
    if (m_pageSize.isEmpty())
        return QSize(1, 1);
    // Device pixels over the printer's resolution give inches, so zoom 1 is the page's real size
    // at the screen's logical resolution. A page of 2480 pixels at 300 dpi, on a 96 dpi screen at
    // zoom 0.5, is 396.8 wide, rounded to 397.
    const double width = m_pageSize.width() / m_dpi.width() * logicalDpiX() * m_zoom;
    const double height = m_pageSize.height() / m_dpi.height() * logicalDpiY() * m_zoom;
    return QSize(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))));
}

QSize CPreviewPageView::cellSize() const
{
    return pageOnScreen() + QSize(kGap, kGap);
}

void CPreviewPageView::applyFit()
{
    if (m_pageSize.isEmpty() || m_fit == Fit::None)
        return;
    const int columns = m_layout == Layout::FacingPages ? 2 : 1;
    const double pageWidth = m_pageSize.width() / m_dpi.width() * logicalDpiX();
    const double pageHeight = m_pageSize.height() / m_dpi.height() * logicalDpiY();
    // The scroll bar's room is left whether it shows or not, so that a fit does not flicker.
    const int scrollBarRoom = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The zoom at which the columns and the gaps around them fill the width. For two pages 800
    // wide at zoom 1, in a view of 1000 with a scroll bar of 20, it is (1000 - 30 - 20) / 1600,
    // about 0.59.
    const double width = (viewport()->width() - (columns + 1) * kGap - scrollBarRoom) / (columns * pageWidth);
    double zoom = width;
    // A page fit must satisfy both directions, so the smaller zoom wins.
    if (m_fit == Fit::Page)
        zoom = std::min(zoom, (viewport()->height() - 2 * kGap) / pageHeight);
    m_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
}

void CPreviewPageView::updateScrollBars()
{
    const QSize cell = cellSize();
    const int columns = columnsShown();
    // Rounds up so that a part-filled last row counts: 7 pages in 2 columns need 4 rows. The
    // products are 64-bit, so a long job at a high zoom does not overflow before it is clamped.
    const qint64 rows = (m_pageCount + columns - 1) / columns;
    const qint64 height = rows * cell.height() + kGap;
    const qint64 width = qint64(columns) * cell.width() + kGap;
    const QSize room = viewport()->size();
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - room.height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(std::max(1, cell.height() / 10));
    horizontalScrollBar()->setRange(0, int(std::clamp<qint64>(width - room.width(), 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(std::max(1, cell.width() / 10));
}

int CPreviewPageView::currentPage() const
{
    return m_pageCount > 0 ? std::clamp(m_current, 1, m_pageCount) : 0;
}

void CPreviewPageView::setCurrentPage(int page)
{
    if (m_pageCount <= 0)
        return;
    m_current = std::clamp(page, 1, m_pageCount);
    const qint64 row = (m_current - 1) / columnsShown();
    // Without the flag, scrollContentsBy would work the page out again from the position and get
    // the first of its row: going to page 4 in two columns would end up as page 3.
    m_placing = true;
    verticalScrollBar()->setValue(int(std::min<qint64>(row * cellSize().height(), INT_MAX)));
    m_placing = false;
    if (m_current != m_lastCurrent) {
        m_lastCurrent = m_current;
        emit currentPageChanged(m_current);
    }
}

void CPreviewPageView::setZoom(double zoom)
{
    // Read before anything changes, because updating the scroll ranges can move the view and with
    // it the current page.
    const int page = currentPage();
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    showAgainAt(page);
}

void CPreviewPageView::setFit(Fit fit)
{
    const int page = currentPage();
    m_fit = fit;
    applyFit();
    showAgainAt(page);
}

void CPreviewPageView::setLayout(Layout layout)
{
    const int page = currentPage();
    m_layout = layout;
    if (layout == Layout::AllPages && m_pageSize.width() > 0) {
        m_fit = Fit::None;
        // The zoom that makes a page 160 wide: a page 800 wide at zoom 1 gets 0.2. The fit is
        // switched off first, or applyFit would replace this value.
        m_zoom = std::clamp(
            kOverviewPageWidth / (m_pageSize.width() / m_dpi.width() * logicalDpiX()), kSmallestZoom, kLargestZoom);
    } else if (m_fit == Fit::None) {
        // A fixed zoom, such as the one left by the overview, gives way to a whole-page fit.
        m_fit = Fit::Page;
    }
    applyFit();
    showAgainAt(page);
}

void CPreviewPageView::showAgainAt(int page)
{
    // The pictures kept were drawn at the old scale; the page the user was on stays in sight.
    dropPictures();
    updateScrollBars();
    setCurrentPage(page);
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void CPreviewPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Kept for the same reason as in setZoom; with all pages shown, the new width can also change
    // the number of columns.
    const int page = currentPage();
    if (m_fit != Fit::None) {
        const double before = m_zoom;
        applyFit();
        // Pictures stay usable while the scale is the same, so they are dropped just when the zoom
        // has moved.
        if (m_zoom != before) {
            dropPictures();
            emit zoomChanged(m_zoom);
        }
    }
    updateScrollBars();
    setCurrentPage(page);
}

void CPreviewPageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        // With no pages setCurrentPage returns at once, so End needs no check of its own.
        setCurrentPage(event->key() == Qt::Key_Home ? 1 : m_pageCount);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CPreviewPageView::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    (void)dy;
    // Comes before the check, so that moves made by the code are repainted too.
    viewport()->update();
    if (m_placing || m_pageCount <= 0)
        return;
    // The page whose row fills most of the top of the view.
    const int cell = std::max(cellSize().height(), 1);
    // Adding half a cell rounds to the nearest row: with cells 400 high, position 150 is still row
    // 0 and position 250 is already row 1.
    const qint64 row = (qint64(verticalScrollBar()->value()) + cell / 2) / cell;
    const int page = int(std::clamp<qint64>(row * columnsShown() + 1, 1, m_pageCount));
    m_current = page;
    if (page != m_lastCurrent) {
        m_lastCurrent = page;
        emit currentPageChanged(page);
    }
}

// Returns the page's kept picture or draws it. The reference points into the list, so it must be
// used before the list changes again.
const QImage& CPreviewPageView::picture(int page)
{
    for (qsizetype i = 0; i < m_kept.size(); ++i)
        if (m_kept[i].page == page) {
            // Moving a used picture to the end keeps the list in order of last use, so the front
            // is what to give up first.
            m_kept.move(i, m_kept.size() - 1);
            return m_kept.last().picture;
        }
    const qreal ratio = devicePixelRatioF();
    const QSize size = pageOnScreen();
    QImage picture(
        QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        CPrintInfo& info = *m_info;
        // The job draws in the picture's own pixels. The device pixel ratio is set after painting,
        // as a painter on an image that already has one would scale the drawing a second time.
        info.drawRect = picture.rect();
        info.currentPage = page;
        painter.save();
        m_job->OnPrint(painter, info);
        painter.restore();
    }
    picture.setDevicePixelRatio(ratio);
    ++m_pagesDrawn;
    // The oldest pictures go first; the one just drawn always stays.
    qint64 bytes = picture.sizeInBytes();
    for (const Kept& kept : m_kept)
        bytes += kept.picture.sizeInBytes();
    while (!m_kept.isEmpty() && bytes > kKeptBytes) {
        bytes -= m_kept.first().picture.sizeInBytes();
        m_kept.removeFirst();
    }
    m_kept.append(Kept{ page, std::move(picture) });
    return m_kept.last().picture;
}

// Draws without keeping a picture, so each repaint calls the job again. The clip limits the output
// to the part to be repainted, while the job still gets the whole box and so lays the page out at
// the same scale.
void CPreviewPageView::drawOnView(QPainter& painter, int page, const QRect& box, const QRect& dirty)
{
    painter.save();
    painter.setClipRect(box & dirty);
    painter.fillRect(box & dirty, Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    CPrintInfo& info = *m_info;
    info.drawRect = box;
    info.currentPage = page;
    m_job->OnPrint(painter, info);
    painter.restore();
    ++m_pagesDrawn;
}

void CPreviewPageView::setWaitingText(const QString& text)
{
    m_waitingText = text;
    viewport()->update();
}

void CPreviewPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // Queued, so receivers run after this paint has finished rather than inside it; the exchange
    // lets it happen once, even if no job is set yet.
    if (!std::exchange(m_painted, true))
        QMetaObject::invokeMethod(this, &CPreviewPageView::firstPainted, Qt::QueuedConnection);
    if (!m_job || m_pageCount <= 0) {
        painter.drawText(viewport()->rect(), Qt::AlignCenter, m_waitingText);
        return;
    }
    const QSize cell = cellSize();
    const QSize page = pageOnScreen();
    const int columns = columnsShown();
    const qint64 contentWidth = qint64(columns) * cell.width() + kGap;
    // Content narrower than the view is centred; otherwise it starts at the scroll position.
    const int left = contentWidth < viewport()->width() ? int((viewport()->width() - contentWidth) / 2)
                                                        : -horizontalScrollBar()->value();
    const qint64 top = verticalScrollBar()->value();
    const QRect dirty = event->rect();
    const qreal ratio = devicePixelRatioF();
    // Estimates the picture's size at four bytes a pixel, in 64 bits, before any memory is asked
    // for.
    const bool onView = qint64(page.width() * ratio) * qint64(page.height() * ratio) * 4 > kLargestPicture;
    // Just the rows that the dirty area touches are visited. At position 900 with cells 410 high,
    // a repaint from the top edge starts at 890 / 410 = row 2, whose page begins 70 above the
    // view.
    const qint64 firstRow = std::max<qint64>(0, (top + dirty.top() - kGap) / cell.height());
    const qint64 lastRow = (top + dirty.bottom()) / cell.height();
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qint64 number = row * columns + column + 1;
            // The last row may be part filled; no later cell can hold a page, so painting ends
            // here.
            if (number > m_pageCount)
                return;
            const QRect box(left + kGap + column * cell.width(), int(row * cell.height() + kGap - top), page.width(),
                page.height());
            if (!box.intersects(dirty))
                continue;
            // Drawn before the page, which covers all of it but a strip of 3 along the right and
            // bottom; that strip fits within the gap.
            painter.fillRect(box.translated(3, 3), palette().color(QPalette::Shadow));
            if (onView)
                drawOnView(painter, int(number), box, dirty);
            else
                painter.drawImage(box.topLeft(), picture(int(number)));
            painter.setPen(palette().color(QPalette::Mid));
            // An outline drawn with a pen one wide reaches one pixel past the rectangle, so the
            // box is shrunk to keep the frame on the page.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
}

} // namespace dravik
