#include "shell/print_loop.h"

#include "core/prompt.h"
#include "platform/file/filled_file.h"
#include "shell/print_preview.h"
#include "shell/print_progress_dlg.h"
#include "shell/window_services.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace dravik {

bool runPrintLoop(CPrintJob& job, QPagedPaintDevice& device, CPrintInfo& info, PrintProgress* progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    info.drawRect = QRect(0, 0, device.width(), device.height());
    info.dpiX = device.logicalDpiX();
    info.dpiY = device.logicalDpiY();
    info.maxPage = 0;
    job.OnBeginPrinting(painter, info);
    bool completed = true;
    for (int page = std::max(info.minPage, 1); page <= info.maxPage; ++page) {
        if (progress && !progress->step(page, info.maxPage)) {
            completed = false;
            break;
        }
        if (page > std::max(info.minPage, 1))
            device.newPage();
        info.currentPage = page;
        painter.save();
        job.OnPrint(painter, info);
        painter.restore();
    }
    job.OnEndPrinting(info);
    if (!completed && info.printer == &device)
        info.printer->abort();
    painter.end();
    return completed;
}

namespace {

bool pdfFileIsWhole(const QString& path, QString* reason)
{
    // Every PDF ends with this marker, written last: a write cut short by a full disk never has it.
    static const QByteArray kEndMarker = QByteArrayLiteral("%%EOF");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return false;
    }
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    if (tail < kEndMarker.size() || !file.seek(file.size() - tail) || !file.read(tail).trimmed().endsWith(kEndMarker)) {
        *reason = QStringLiteral("the file could not be written whole");
        return false;
    }
    return true;
}

} // namespace

bool printOnPrinter(CPrintJob& job, QPrinter& printer, CPrintInfo& info, PrintProgress* progress, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    info.printer = &printer;
    const QString target = printer.outputFileName();
    if (target.isEmpty())
        return runPrintLoop(job, printer, info, progress);

    // The temporary name only reserves a place in the folder of the file it replaces; the printer
    // writes there.
    QString refusal;
    const QString place = platform::placeForFilledFile(target, &refusal);
    if (place.isEmpty())
        return fail(refusal);
    QTemporaryFile reserved(
        QFileInfo(place).absolutePath() + QStringLiteral("/.print-XXXXXX.") + QFileInfo(target).suffix());
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return fail(reserved.errorString());
    const QString temp = reserved.fileName();
    reserved.close();
    printer.setOutputFileName(temp);
    const bool printed = runPrintLoop(job, printer, info, progress);
    printer.setOutputFileName(target);
    // A printer that could not write its file says nothing of it, even when the disk filled half-way:
    // only a file that reached the disk up to its closing marker may replace the old one.
    QString incomplete;
    if (!printed || !pdfFileIsWhole(temp, &incomplete)) {
        // The disk is asked why, so that the user hears what a full disk or a size limit says.
        if (printed)
            if (const QString why = platform::whyFilledFileIsShort(temp); !why.isEmpty())
                incomplete = why;
        QFile::remove(temp);
        return printed ? fail(incomplete) : false;
    }
    QString why;
    return platform::putFilledFileInPlace(temp, place, &why) || fail(why);
}

bool printWithProgress(QWidget* parent, CPrintJob& job, QPrinter& printer, CPrintInfo& info)
{
    QString error;
    bool printed = false;
    {
        // The window goes before any message: left waiting, it would come up over the message.
        CPrintProgressDlg progress(parent);
        printed = printOnPrinter(job, printer, info, &progress, &error);
    }
    if (printed)
        return true;
    if (!error.isEmpty())
        showMessage(
            QStringLiteral("%1 could not be printed: %2.").arg(printer.outputFileName(), error), PromptIcon::Error);
    return false;
}

bool filePrint(QWidget* parent, CPrintJob& job, const QString& pdfName)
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
    const QList<QWidget*> tabs = job.createOptionTabs();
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
    return printWithProgress(parent, job, printer, info);
}

namespace {
// What a window manager's title bar and borders take around a window, at most.
const QSize kWindowFrameRoom(16, 40);
} // namespace

void filePrintPreview(QWidget* parent, CPrintJob& job, WindowServices* frame)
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
    bool print = false;
    {
        CPrintPreviewDialog preview(printer, job, info, parent);
        QObject::connect(&preview, &CPrintPreviewDialog::printRequested, &preview, [&print] { print = true; });
        // As large as it was made to be, but never past a small screen's edge: the size given is the
        // window's inside, and its title bar and frame need room too.
        QSize size(1000, 800);
        if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() - kWindowFrameRoom);
        preview.resize(size);
        preview.exec();
    }
    if (sideBar && sideBarShown)
        sideBar->show();
    if (!print)
        return;
    // Print in the preview asks for the printer, as the preview's printer has none chosen yet.
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies);
    info.preview = false;
    if (dialog.exec() == QDialog::Accepted)
        printWithProgress(parent, job, printer, info);
}

} // namespace dravik
