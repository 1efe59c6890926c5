// The print preview and the print loop's end: the pages a preview draws as it opens and as it is
// scrolled, what it keeps and frees, and a print ended part way (by its progress or by Cancel in its
// window) leaving the folder as it was.
#include "shell/preview_page_view.h"
#include "shell/print_loop.h"
#include "shell/print_preview.h"
#include "shell/print_progress_dlg.h"
#include "shell/progress_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <functional>

#include "tests/shell/shell_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::CPrintInfo;

// A printout of a given number of pages that notes which pages it was asked for.
class CountingJob final : public dravik::CPrintJob {
public:
    explicit CountingJob(int pages)
        : m_pages(pages)
    {
    }
    bool OnPreparePrinting(CPrintInfo&) override { return true; }
    void OnBeginPrinting(QPainter&, CPrintInfo& info) override
    {
        ++begun;
        if (onBegin)
            onBegin();
        info.maxPage = m_pages;
    }
    void OnPrint(QPainter& painter, CPrintInfo& info) override
    {
        drawn.append(info.currentPage);
        painter.drawText(info.drawRect, Qt::AlignCenter, QString::number(info.currentPage));
        if (onPage)
            onPage(info.currentPage);
    }
    void OnEndPrinting(CPrintInfo&) override { ++ended; }

    QList<int> drawn;
    int begun = 0;
    int ended = 0;
    std::function<void(int)> onPage;
    std::function<void()> onBegin;

private:
    int m_pages;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// File > Print Preview of a long printout, as the user opens it: what was drawn by the time the
// preview is up, and what is ended when it closes.
TEST(PrintPreview, OpeningDrawsOnlyThePagesInSight)
{
    shelltest::app();
    CountingJob job(2000);
    QList<int> drawnWhenUp;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview || !preview->isVisible())
            return;
        settle();
        drawnWhenUp = job.drawn;
        poll.stop();
        preview->close();
    });
    poll.start();
    dravik::filePrintPreview(nullptr, job, nullptr);
    ASSERT_FALSE(drawnWhenUp.isEmpty());
    EXPECT_EQ(drawnWhenUp.first(), 1);
    EXPECT_LE(QSet<int>(drawnWhenUp.begin(), drawnWhenUp.end()).size(), 3) << drawnWhenUp.size();
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.ended, 1);
}

// Counts the paints of every widget inside a print preview's window.
class PreviewPaints : public QObject {
public:
    PreviewPaints() { QApplication::instance()->installEventFilter(this); }
    ~PreviewPaints() override { QApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window()->inherits("dravik::CPrintPreviewDialog"))
            ++count;
        return false;
    }
};

// A job that takes long to lay out does so once the preview's window has been painted, and the
// window then shows its pages.
TEST(PrintPreview, TheWindowIsPaintedBeforeTheJobIsLaidOut)
{
    shelltest::app();
    CountingJob job(40);
    PreviewPaints paints;
    int paintsAtBegin = -1;
    job.onBegin = [&] { paintsAtBegin = paints.count; };
    int pagesWhenDrawn = 0;
    job.onPage = [&](int) {
        if (auto* preview = qobject_cast<dravik::CPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            pagesWhenDrawn = preview->pageCount();
            QMetaObject::invokeMethod(preview, &QWidget::close, Qt::QueuedConnection);
        }
    };
    dravik::filePrintPreview(nullptr, job, nullptr);
    EXPECT_GT(paintsAtBegin, 0);
    EXPECT_EQ(pagesWhenDrawn, 40);
    EXPECT_EQ(job.begun, 1);
    EXPECT_EQ(job.ended, 1);
}

struct WithApplication {
    WithApplication() { shelltest::app(); }
};

struct PreviewFixture : WithApplication, ::testing::Test {
    QPrinter printer{ QPrinter::HighResolution };
    CPrintInfo info;
};

TEST_F(PreviewFixture, ScrollingDrawsThePagesThatComeIntoSightAndKeepsAFew)
{
    CountingJob job(5000);
    auto preview = std::make_unique<dravik::CPrintPreviewDialog>(printer, job, info);
    preview->resize(800, 600);
    preview->show();
    settle();
    EXPECT_EQ(preview->pageCount(), 5000);
    dravik::CPreviewPageView* view = preview->pageView();

    preview->setCurrentPage(4321);
    settle();
    EXPECT_EQ(preview->currentPage(), 4321);
    EXPECT_TRUE(job.drawn.contains(4321));
    EXPECT_FALSE(job.drawn.contains(2000));

    // Page by page through three hundred pages: each drawn as it shows, few of them kept.
    for (int page = 1; page <= 300; ++page) {
        preview->setCurrentPage(page);
        view->viewport()->repaint();
    }
    for (int page : { 1, 150, 300 })
        EXPECT_TRUE(job.drawn.contains(page)) << page;
    EXPECT_LT(view->keptPages(), 300);
    EXPECT_GT(view->keptPages(), 0);

    // Zoomed, the pages in sight are drawn again at their new size.
    const int before = int(job.drawn.size());
    view->setZoom(2.0);
    view->viewport()->repaint();
    EXPECT_GT(job.drawn.size(), before);

    // Zoomed in far, a page is drawn where it shows and no picture of it is kept.
    view->setZoom(8.0);
    const int drawnBefore = int(job.drawn.size());
    view->viewport()->repaint();
    EXPECT_GT(job.drawn.size(), drawnBefore);
    EXPECT_EQ(view->keptPages(), 0);

    preview.reset();
    EXPECT_EQ(job.ended, 1);
}

TEST_F(PreviewFixture, TheOrientationLaysTheJobOutAgain)
{
    CountingJob job(3);
    printer.setPageOrientation(QPageLayout::Portrait);
    dravik::CPrintPreviewDialog preview(printer, job, info);
    preview.show();
    settle();
    const QRect portrait = info.drawRect;
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == QStringLiteral("Landscape"))
            action->trigger();
    settle();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(job.begun, 2);
    EXPECT_EQ(job.ended, 1);
    // The pages now drawn are landscape pages.
    EXPECT_GT(info.drawRect.width(), info.drawRect.height()) << portrait.width() << "x" << portrait.height();
}

// Ends the job after the pages it lets through.
class StoppingProgress final : public dravik::PrintProgress {
public:
    explicit StoppingProgress(int pages)
        : m_pages(pages)
    {
    }
    bool step(int page, int) override { return page <= m_pages; }

private:
    int m_pages;
};

QStringList filesIn(const testsupport::TempDir& dir)
{
    return QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FileCase {
    const char* name;
    int letThrough; // pages the progress lets through of 40
    bool earlierFile;
    bool printed;
};

TEST_F(PreviewFixture, APrintToAFileReplacesItOnlyWhenEveryPageWasDrawn)
{
    const FileCase cases[] = {
        { "cancelled, no file before", 3, false, false },
        { "cancelled, a file before", 3, true, false },
        { "cancelled before the first page", 0, false, false },
        { "every page", 40, false, true },
        { "every page over a file before", 40, true, true },
    };
    for (const FileCase& c : cases) {
        testsupport::TempDir dir;
        const QString path = QString::fromStdString(dir.file("plan.pdf").string());
        if (c.earlierFile) {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        CountingJob job(40);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        StoppingProgress progress(c.letThrough);
        QString error;
        EXPECT_EQ(dravik::printOnPrinter(job, printer, info, &progress, &error), c.printed) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
        EXPECT_EQ(job.ended, 1) << c.name;
        EXPECT_EQ(printer.outputFileName(), path) << c.name;
        EXPECT_EQ(filesIn(dir), c.printed || c.earlierFile ? QStringList{ "plan.pdf" } : QStringList()) << c.name;
        if (c.printed)
            EXPECT_TRUE(contents(path).startsWith("%PDF")) << c.name;
        else if (c.earlierFile)
            EXPECT_EQ(contents(path), "earlier") << c.name;
        if (!c.printed)
            EXPECT_EQ(job.drawn.size(), c.letThrough) << c.name;
    }
}

TEST_F(PreviewFixture, APrintIntoAFolderThatIsNotThereIsToldAndWritesNothing)
{
    testsupport::TempDir dir;
    CountingJob job(2);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("gone/plan.pdf").string()));
    QString error;
    EXPECT_FALSE(dravik::printOnPrinter(job, printer, info, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(job.drawn.isEmpty());
    EXPECT_TRUE(filesIn(dir).isEmpty());
}

// A disk that fills while the pages are written: the printer itself says nothing, but the earlier file
// stays as it was and the user is told.
TEST_F(PreviewFixture, APrintCutShortByAFullDiskKeepsTheEarlierFileAndIsTold)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("plan.pdf").string());
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    CountingJob job(400);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QString error;
    bool printed = true;
    {
        const testsupport::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        printed = dravik::printOnPrinter(job, printer, info, nullptr, &error);
    }
    EXPECT_FALSE(printed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), "earlier");
    EXPECT_EQ(filesIn(dir), QStringList{ "plan.pdf" });
}

// Cancel in the window a print shows, pressed while the pages are drawn: the print ends at the next
// page and its file is not left behind.
TEST_F(PreviewFixture, CancelInThePrintWindowEndsThePrintAndLeavesNoFile)
{
    testsupport::TempDir dir;
    CountingJob job(100000);
    dravik::CPrintProgressDlg progress(nullptr);
    job.onPage = [&](int page) {
        if (page == 5) {
            dravik::CProgressDlg* window = progress.dialog();
            window->show();
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Cancel"))
                    button->click();
        }
    };
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("chart.pdf").string()));
    EXPECT_FALSE(dravik::printOnPrinter(job, printer, info, &progress, nullptr));
    EXPECT_EQ(job.drawn.size(), 5);
    EXPECT_TRUE(filesIn(dir).isEmpty());
}

} // namespace

namespace {

// While a print draws its pages the program's events are handled: what was posted before it began
// runs before its last page.
TEST_F(PreviewFixture, TheProgramsEventsAreHandledWhileAPrintDraws)
{
    testsupport::TempDir dir;
    CountingJob job(200);
    dravik::CPrintProgressDlg progress(nullptr);
    int drawnWhenHandled = -1;
    QTimer::singleShot(0, [&] { drawnWhenHandled = int(job.drawn.size()); });
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("plan.pdf").string()));
    ASSERT_TRUE(dravik::printOnPrinter(job, printer, info, &progress, nullptr));
    EXPECT_GE(drawnWhenHandled, 0);
    EXPECT_LT(drawnWhenHandled, 200);
    EXPECT_EQ(filesIn(dir), QStringList{ "plan.pdf" });
}

} // namespace
