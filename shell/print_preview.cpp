/*
 * Lets the user look through a print job before printing, in a dialog that joins a tool bar to a
 * scrolled page view. The first paint of the view starts the layout, which begins the job for the
 * printer's page and hands it to the view to draw from. Orientation and page setup change the
 * printer and lay the job out again, while zoom, fit and page arrangement go to the view alone.
 * Signals from the view bring the page number and zoom text back to the bar. Each begin of the job
 * is matched by one end, after the view has let go of it.
 */
#include "shell/print_preview.h"

#include "platform/memory/freed_memory.h"
#include "shell/preview_page_view.h"
#include "shell/wait_cursor.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace dravik {

namespace {

const double kZoomSteps[] = { 0.125, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 8.0 };

// The pictures Qt's print support carries for a preview's tool bar, where it has them; the desktop's
// theme first. A button without a picture shows its text.
QIcon toolIcon(const QString& name)
{
    QIcon icon = QIcon::fromTheme(name);
    const QString prefix = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/") + name;
    for (const char* size : { "-24.png", "-32.png" })
        if (QFile::exists(prefix + QLatin1String(size)))
            icon.addFile(prefix + QLatin1String(size));
    return icon;
}

// Whole percentages lose their decimals and others keep one: 1.25 gives "125%", 0.125 gives
// "12.5%". The 0.05 tolerance is half of the last digit shown, so 0.9997 reads "100%" and not
// "100.0%".
QString percent(double zoom)
{
    const double percent = zoom * 100;
    return (std::abs(percent - std::round(percent)) < 0.05 ? QString::number(std::lround(percent))
                                                           : QString::number(percent, 'f', 1))
        + QLatin1Char('%');
}

} // namespace

// The printer, job and info are held by reference and must outlive the dialog, whose destructor
// still uses the job and info.
CPrintPreviewDialog::CPrintPreviewDialog(QPrinter& printer, CPrintJob& job, CPrintInfo& info, QWidget* parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_job(job)
    , m_info(info)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_view = new CPreviewPageView(this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(24, 24));
    // Handlers hang on triggered, which setChecked does not emit. relayout can therefore set the
    // orientation buttons without starting another layout, and the initial checks below call
    // nothing in the view.
    const auto add = [&](const QString& text, const char* icon, auto handler) {
        QAction* action = bar->addAction(toolIcon(QLatin1String(icon)), text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto* fits = new QActionGroup(this);
    QAction* fitWidth
        = add(QStringLiteral("Fit width"), "zoom-fit-width", [this] { m_view->setFit(CPreviewPageView::Fit::Width); });
    QAction* fitPage
        = add(QStringLiteral("Fit page"), "zoom-fit-page", [this] { m_view->setFit(CPreviewPageView::Fit::Page); });
    for (QAction* a : { fitWidth, fitPage }) {
        a->setCheckable(true);
        fits->addAction(a);
    }
    // Matches the fit the view starts with, as does the single page layout checked further down.
    fitPage->setChecked(true);
    bar->addSeparator();
    addZoomBox(bar);
    // Zooming multiplies or divides by 1.25 instead of walking the list of steps, so from 100% it
    // goes out to 80% and then 64%.
    add(QStringLiteral("Zoom out"), "zoom-out", [this] { m_view->setZoom(m_view->zoom() / 1.25); });
    add(QStringLiteral("Zoom in"), "zoom-in", [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    bar->addSeparator();
    auto* orientations = new QActionGroup(this);
    // The printer must be turned first, because relayout reads the page size from it.
    m_portrait = add(QStringLiteral("Portrait"), "layout-portrait", [this] {
        m_printer.setPageOrientation(QPageLayout::Portrait);
        relayout();
    });
    m_landscape = add(QStringLiteral("Landscape"), "layout-landscape", [this] {
        m_printer.setPageOrientation(QPageLayout::Landscape);
        relayout();
    });
    for (QAction* a : { m_portrait, m_landscape }) {
        a->setCheckable(true);
        orientations->addAction(a);
    }
    bar->addSeparator();
    add(QStringLiteral("First page"), "go-first", [this] { setCurrentPage(1); });
    add(QStringLiteral("Previous page"), "go-previous", [this] { setCurrentPage(currentPage() - 1); });
    m_pageEdit = new QLineEdit(bar);
    m_pageEdit->setAlignment(Qt::AlignRight);
    m_pageEdit->setMaximumWidth(m_pageEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    m_pageValidator = new QIntValidator(1, 1, m_pageEdit);
    m_pageEdit->setValidator(m_pageValidator);
    bar->addWidget(m_pageEdit);
    m_pageCountLabel = new QLabel(bar);
    bar->addWidget(m_pageCountLabel);
    connect(m_pageEdit, &QLineEdit::editingFinished, this, [this] { setCurrentPage(m_pageEdit->text().toInt()); });
    add(QStringLiteral("Next page"), "go-next", [this] { setCurrentPage(currentPage() + 1); });
    add(QStringLiteral("Last page"), "go-last", [this] { setCurrentPage(pageCount()); });
    bar->addSeparator();
    auto* layouts = new QActionGroup(this);
    QAction* single = add(QStringLiteral("Show single page"), "view-pages-single",
        [this] { m_view->setLayout(CPreviewPageView::Layout::SinglePage); });
    QAction* facing = add(QStringLiteral("Show facing pages"), "view-pages-facing",
        [this] { m_view->setLayout(CPreviewPageView::Layout::FacingPages); });
    QAction* overview = add(QStringLiteral("Show overview of all pages"), "view-pages-overview",
        [this] { m_view->setLayout(CPreviewPageView::Layout::AllPages); });
    for (QAction* a : { single, facing, overview }) {
        a->setCheckable(true);
        layouts->addAction(a);
    }
    single->setChecked(true);
    bar->addSeparator();
    add(QStringLiteral("Page setup"), "page-setup", [this] {
        QPageSetupDialog setup(&m_printer, this);
        if (setup.exec() == QDialog::Accepted)
            relayout();
    });
    // The signal goes out while the dialog is open, but filePrintPreview only notes it. Printing
    // starts once the dialog is destroyed and has ended its run of the job, so the two runs never
    // overlap.
    add(QStringLiteral("Print"), "printer", [this] {
        emit printRequested();
        accept();
    });

    connect(m_view, &CPreviewPageView::currentPageChanged, this, [this] { updatePageControls(); });
    connect(m_view, &CPreviewPageView::zoomChanged, this, [this, fits] {
        updateZoomText();
        // A click cannot uncheck the checked action of an exclusive group, but setChecked can.
        // Neither fit stays lit once a zoom was set by hand.
        if (m_view->fit() == CPreviewPageView::Fit::None)
            for (QAction* a : fits->actions())
                a->setChecked(false);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    m_view->setWaitingText(QStringLiteral("Laying out the pages..."));
    // Waiting for the first paint puts the waiting text on the screen before the layout blocks the
    // event loop. The flag skips this layout when a button has already caused one.
    connect(m_view, &CPreviewPageView::firstPainted, this, [this] {
        if (!m_begun)
            relayout();
    });
    updateOrientationButtons();
    updatePageControls();
}

void CPrintPreviewDialog::addZoomBox(QToolBar* bar)
{
    m_zoom = new QComboBox(bar);
    m_zoom->setEditable(true);
    m_zoom->setMinimumContentsLength(7);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (double step : kZoomSteps)
        m_zoom->addItem(percent(step), step);
    bar->addWidget(m_zoom);
    const auto zoomTo = [this](double zoom) { m_view->setZoom(zoom); };
    // Each item carries its exact factor as data, so a choice from the list does not go through
    // the rounded text.
    connect(
        m_zoom, &QComboBox::activated, this, [this, zoomTo](int index) { zoomTo(m_zoom->itemData(index).toDouble()); });
    // Typed text is a percentage with or without the sign: "150%" becomes 1.5. Text that is no
    // number, or not above zero, leaves the zoom alone, and the box shows the current zoom again.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, [this, zoomTo] {
        QString text = m_zoom->lineEdit()->text().trimmed();
        text.remove(QLatin1Char('%'));
        bool ok = false;
        const double percent = text.toDouble(&ok);
        if (ok && percent > 0)
            zoomTo(percent / 100);
        updateZoomText();
    });
}

CPrintPreviewDialog::~CPrintPreviewDialog()
{
    // The view holds pointers to the job and info, so it drops them before the job is ended.
    m_view->clear();
    if (m_begun)
        m_job.OnEndPrinting(m_info);
    // The pictures and the job's pages of a large plan come to tens of megabytes: they go back to
    // the system with the preview, not only to the allocator.
    platform::returnFreedMemory();
}

int CPrintPreviewDialog::pageCount() const
{
    return m_view->pageCount();
}

int CPrintPreviewDialog::currentPage() const
{
    return m_view->currentPage();
}

void CPrintPreviewDialog::setCurrentPage(int page)
{
    m_view->setCurrentPage(page);
    updatePageControls();
}

// Runs the job's begin step again for the printer's present page. Whatever changes that page must
// call this, or the view keeps showing the old layout.
void CPrintPreviewDialog::relayout()
{
    const WaitCursor wait;
    // Read before the view is cleared, so that the user returns to the same page after the new
    // layout.
    const int page = m_view->currentPage();
    m_view->clear();
    if (m_begun)
        m_job.OnEndPrinting(m_info);
    // The job is laid out for the printer's page; the fonts it measures are sized in pixels of that
    // page, so a small picture measures them as the printer would.
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter painter(&measure);
    m_info.drawRect = QRect(0, 0, m_printer.width(), m_printer.height());
    m_info.dpiX = m_printer.logicalDpiX();
    m_info.dpiY = m_printer.logicalDpiY();
    // The begin step fills in the page count; a job that sets none is shown with no pages.
    m_info.maxPage = 0;
    // Copied before the job gets the info, which it may change, so the view receives the size the
    // layout was begun with.
    const QRect page0 = m_info.drawRect;
    m_job.OnBeginPrinting(painter, m_info);
    painter.end();
    m_begun = true;
    m_view->setJob(&m_job, &m_info, page0.size(), QSizeF(m_info.dpiX, m_info.dpiY), m_info.maxPage);
    if (page > 0)
        m_view->setCurrentPage(page);
    updateOrientationButtons();
    updatePageControls();
    updateZoomText();
}

void CPrintPreviewDialog::updateOrientationButtons()
{
    const bool landscape = m_printer.pageLayout().orientation() == QPageLayout::Landscape;
    m_landscape->setChecked(landscape);
    m_portrait->setChecked(!landscape);
}

void CPrintPreviewDialog::updatePageControls()
{
    // Before the layout there are no pages; the top stays at 1 so that the validator's range is
    // never empty.
    m_pageValidator->setTop(std::max(pageCount(), 1));
    m_pageEdit->setText(QString::number(currentPage()));
    m_pageCountLabel->setText(QStringLiteral(" / %1 ").arg(pageCount()));
}

void CPrintPreviewDialog::updateZoomText()
{
    m_zoom->lineEdit()->setText(percent(m_view->zoom()));
}

} // namespace dravik
