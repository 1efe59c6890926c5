#pragma once

#include "shell/print_job.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>

namespace dravik {

// The pages of a laid-out print job side by side and one below the other, scrolled. A page is drawn
// by the job when it comes into sight, into a picture of its size on the screen; the pictures of the
// pages last shown are kept while they fit a small budget, so scrolling back is quick and the memory
// does not grow with the page count.
class CPreviewPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Layout {
        SinglePage,
        FacingPages,
        AllPages
    };
    enum class Fit {
        None,
        Width,
        Page
    };
    // The pictures kept for pages out of sight, in bytes.
    static constexpr qint64 kKeptBytes = 64 * 1024 * 1024;
    // A page whose picture would be larger than this, zoomed in far, is drawn straight onto the view,
    // the part in sight only, and not kept.
    static constexpr qint64 kLargestPicture = 16 * 1024 * 1024;

    explicit CPreviewPageView(QWidget* parent = nullptr);

    // The job, begun for a page of pageSize device pixels at dpi, with pageCount pages; every
    // picture drawn before is dropped.
    void setJob(CPrintJob* job, CPrintInfo* info, QSize pageSize, QSizeF dpi, int pageCount);
    // Drops the job and every picture.
    void clear();

    int pageCount() const { return m_pageCount; }
    // The page chosen, or the one at the top of the view since the user scrolled.
    int currentPage() const;
    void setCurrentPage(int page);

    // 1.0 shows a page at its printed size.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom); // ends any fit
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    void setLayout(Layout layout);
    Layout pageLayout() const { return m_layout; }

    // How many times a page was asked of the job, and how many pictures are kept now.
    int pagesDrawn() const { return m_pagesDrawn; }
    int keptPages() const { return int(m_kept.size()); }

    // What the view says while it has no job to show (the job being laid out).
    void setWaitingText(const QString& text);

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);
    // The view's first paint is over: whatever it says is on the screen.
    void firstPainted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Kept {
        int page = 0;
        QImage picture;
    };

    int columnsShown() const;
    QSize pageOnScreen() const; // device-independent pixels
    QSize cellSize() const; // a page with the room around it
    void updateScrollBars();
    void applyFit();
    void dropPictures();
    // Lays the pages out again at the scale now set and shows the given page.
    void showAgainAt(int page);
    const QImage& picture(int page);
    void drawOnView(QPainter& painter, int page, const QRect& box, const QRect& dirty);

    CPrintJob* m_job = nullptr;
    CPrintInfo* m_info = nullptr;
    QSize m_pageSize; // device pixels
    QSizeF m_dpi;
    int m_pageCount = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Page;
    Layout m_layout = Layout::SinglePage;
    QList<Kept> m_kept; // most recently shown last
    int m_pagesDrawn = 0;
    int m_current = 1;
    int m_lastCurrent = 0; // the page last told of
    bool m_placing = false; // scrolling to a page chosen, not by the user
    QString m_waitingText;
    bool m_painted = false;
};

} // namespace dravik
