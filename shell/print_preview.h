#pragma once

#include "shell/print_job.h"

#include <QDialog>

class QAction;
class QComboBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;

namespace dravik {

class CPreviewPageView;

// The print preview: the job laid out once for the printer's page, its pages shown in a scrolled view
// that asks the job for a page only when the page comes into sight. Only the few pages last drawn are
// kept, so the memory a preview takes does not grow with the page count, and everything it drew goes
// when it closes. The tool bar offers what a print preview usually does: fit width or page, zoom,
// portrait or landscape, first, previous, next and last page with the page number, one page, facing
// pages or an overview, page setup and Print.
class CPrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // The job must have been prepared (OnPreparePrinting) with info; the dialog begins it on the
    // printer's page once its window has been painted (a large job takes a while to lay out, and the
    // user sees the window meanwhile) and ends it when it closes.
    CPrintPreviewDialog(QPrinter& printer, CPrintJob& job, CPrintInfo& info, QWidget* parent = nullptr);
    ~CPrintPreviewDialog() override;

    CPreviewPageView* pageView() const { return m_view; }
    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);

signals:
    // Print was chosen: the caller prints the job on the printer once the preview has closed.
    void printRequested();

private:
    void relayout();
    // The zoom steps, and a zoom typed as a percentage.
    void addZoomBox(QToolBar* bar);
    void updateOrientationButtons();
    void updatePageControls();
    void updateZoomText();

    QPrinter& m_printer;
    CPrintJob& m_job;
    CPrintInfo& m_info;
    CPreviewPageView* m_view = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QIntValidator* m_pageValidator = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_zoom = nullptr;
    QAction* m_portrait = nullptr;
    QAction* m_landscape = nullptr;
    bool m_begun = false;
};

} // namespace dravik
