#include "shell/print_loop.h"

#include "shell/window_services.h"

#include <QDir>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace dravik {

bool RunPrintLoop(CPrintJob& job, QPagedPaintDevice& device, CPrintInfo& info)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    info.drawRect = QRect(0, 0, device.width(), device.height());
    info.dpiX = device.logicalDpiX();
    info.dpiY = device.logicalDpiY();
    info.maxPage = 0;
    job.OnBeginPrinting(painter, info);
    for (int page = std::max(info.minPage, 1); page <= info.maxPage; ++page) {
        if (page > std::max(info.minPage, 1))
            device.newPage();
        info.currentPage = page;
        painter.save();
        job.OnPrint(painter, info);
        painter.restore();
    }
    job.OnEndPrinting(info);
    painter.end();
    return true;
}

bool FilePrint(QWidget* parent, CPrintJob& job, const QString& pdfName)
{
    QPrinter printer(QPrinter::HighResolution);
    CPrintInfo info;
    info.printer = &printer;
    if (!job.OnPreparePrinting(info))
        return false;
    // A printer installed on the system can still be chosen; the file is what every machine has.
    // A new account may have no documents folder yet: the file then goes to the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(folder).filePath(pdfName));
    QPrintDialog dialog(&printer, parent);
    // Every page prints: no page range, no selection, no current page.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies);
    const QList<QWidget*> tabs = job.CreateOptionTabs();
    if (!tabs.isEmpty())
        dialog.setOptionTabs(tabs);
    // Qt's own dialog on this platform offers its page ranges whatever the options say; once it shows,
    // they are turned off, as every page of the job prints.
    QTimer::singleShot(0, &dialog, [&dialog] {
        for (const char* name : { "printRange", "pageRange" })
            if (auto* choice = dialog.findChild<QWidget*>(QLatin1String(name)))
                choice->setEnabled(false);
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return RunPrintLoop(job, printer, info);
}

namespace {
// What a window manager's title bar and borders take around a window, at most.
const QSize kWindowFrameRoom(16, 40);
} // namespace

void FilePrintPreview(QWidget* parent, CPrintJob& job, WindowServices* frame)
{
    QPrinter printer(QPrinter::HighResolution);
    CPrintInfo info;
    info.printer = &printer;
    info.preview = true;
    if (!job.OnPreparePrinting(info))
        return;
    QWidget* sideBar = frame ? frame->sideBarWidget() : nullptr;
    const bool sideBarShown = sideBar && sideBar->isVisible();
    if (sideBar)
        sideBar->hide();
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&job, &info](QPrinter* target) { RunPrintLoop(job, *target, info); });
    // As large as it was made to be, but never past a small screen's edge: the size given is the
    // window's inside, and its title bar and frame need room too.
    QSize size(1000, 800);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - kWindowFrameRoom);
    preview.resize(size);
    preview.exec();
    if (sideBar && sideBarShown)
        sideBar->show();
}

} // namespace dravik
