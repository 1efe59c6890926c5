#pragma once

#include <QList>
#include <QRect>

class QPainter;
class QPrinter;
class QWidget;

namespace dravik {

// What the print loop tells a printout about its job: the printer, whether it is a preview, the pages
// and the one being drawn, and the device's page in device pixels with its resolution.
struct CPrintInfo {
    QPrinter* printer = nullptr; // null when the pages go to another device (a test's image)
    bool preview = false;
    int minPage = 1;
    int maxPage = 1;
    int currentPage = 1;
    // The printable page in device pixels (HORZRES x VERTRES). A preview draws a page on a picture of
    // its own size: the page is laid out for the begin step's rect and drawn into the print call's.
    QRect drawRect;
    int dpiX = 96;
    int dpiY = 96;
};

// A view's printout, driven by the print loop: prepared once before the dialog, begun once on the
// device, asked for each page, ended once.
class CPrintJob {
public:
    virtual ~CPrintJob() = default;

    // Before any dialog: the printer's defaults (orientation). False ends the job with nothing printed.
    virtual bool OnPreparePrinting(CPrintInfo& info) = 0;
    // The printout's own pages of the print dialog (none by default); the dialog takes them over.
    virtual QList<QWidget*> createOptionTabs() { return {}; }
    // Lays the job out for the device the painter is open on and sets info.maxPage.
    virtual void OnBeginPrinting(QPainter& painter, CPrintInfo& info) = 0;
    // Draws info.currentPage.
    virtual void OnPrint(QPainter& painter, CPrintInfo& info) = 0;
    virtual void OnEndPrinting(CPrintInfo& info) { (void)info; }
};

} // namespace dravik
