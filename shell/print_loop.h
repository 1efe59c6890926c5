#pragma once

#include "shell/print_job.h"

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace dravik {

class WindowServices;

// The one print loop of the program: begin, one print call per page, end, on any paged device (the
// printer, a PDF writer). info.printer is left as the caller set it. False when the device could not
// be painted on; nothing is then drawn.
bool RunPrintLoop(CPrintJob& job, QPagedPaintDevice& device, CPrintInfo& info);

// File > Print: the print dialog (no page range, no selection; the printout's own option pages added),
// PDF output proposed under the given name, then the loop. False when the job was refused or cancelled.
bool FilePrint(QWidget* parent, CPrintJob& job, const QString& pdfName);

// File > Print Preview: the loop drawn into the preview dialog; the main frame's side bar is hidden
// while the preview is open.
void FilePrintPreview(QWidget* parent, CPrintJob& job, WindowServices* frame);

} // namespace dravik
