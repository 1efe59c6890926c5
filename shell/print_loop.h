#pragma once

#include "shell/print_job.h"
#include "shell/print_progress.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace dravik {

class WindowServices;

// The one print loop of the program: begin, one print call per page, end, on any paged device (the
// printer, a PDF writer). info.printer is left as the caller set it. False when the device could not
// be painted on (nothing is then drawn) or when the progress ended the job; a printer is then told to
// abort.
bool runPrintLoop(CPrintJob& job, QPagedPaintDevice& device, CPrintInfo& info, PrintProgress* progress = nullptr);

// The loop on a printer. A printer that writes a file writes it beside the file under a temporary
// name and replaces the file only when every page was drawn, so a job that fails or is cancelled
// leaves the folder as it was. False when nothing was printed; a reason in error when it failed.
bool printOnPrinter(CPrintJob& job, QPrinter& printer, CPrintInfo& info, PrintProgress* progress, QString* error);

// The loop on a printer with the window the user sees while it prints: its progress, by time, and
// Cancel. A failure is told. False when nothing was printed.
bool printWithProgress(QWidget* parent, CPrintJob& job, QPrinter& printer, CPrintInfo& info);

// File > Print: the print dialog (no page range, no selection; the printout's own option pages added),
// PDF output proposed under the given name, then the loop. False when the job was refused or cancelled.
bool filePrint(QWidget* parent, CPrintJob& job, const QString& pdfName);

// File > Print Preview: the job's pages shown as they come into sight; the main frame's side bar is
// hidden while the preview is open. Print in the preview prints the job once the preview has closed.
void filePrintPreview(QWidget* parent, CPrintJob& job, WindowServices* frame);

} // namespace dravik
