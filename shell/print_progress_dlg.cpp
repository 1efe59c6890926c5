/*
 * Reports a print's pages to a cancellable progress window and returns whether the print should go
 * on.
 */
#include "shell/print_progress_dlg.h"

namespace dravik {

CPrintProgressDlg::CPrintProgressDlg(QWidget* parent)
    : m_window(parent, CProgressDlg::Form::Cancellable)
{
    m_window.setWindowTitle(QStringLiteral("Printing"));
}

bool CPrintProgressDlg::step(int page, int pages)
{
    // Position counts the pages already drawn: page 1 of 5 gives 0.
    return m_window.step(
        page - 1, pages, [page, pages] { return QStringLiteral("Printing page %1 of %2").arg(page).arg(pages); });
}

} // namespace dravik
