/*
 * Drives one CProgressDlg through a resource save: start() makes and shows it, restart() reuses
 * the same window for a new range, and finish() hides and destroys it. Without a window,
 * restart(), step() and finish() do nothing.
 */
#include "resources/resource_save_progress_dialog.h"

#include "shell/progress_dlg.h"

namespace dravik {

ResourceSaveProgressDialog::ResourceSaveProgressDialog() = default;
// Defined here, where CProgressDlg is a complete type, because the unique_ptr must be able to
// delete it.
ResourceSaveProgressDialog::~ResourceSaveProgressDialog() = default;

void ResourceSaveProgressDialog::start(int range, const QString& title, const QString& caption, const QString& step)
{
    m_dialog = std::make_unique<CProgressDlg>();
    m_dialog->setWindowTitle(title);
    // A range of 0 becomes 1, so the end never falls below the start.
    m_dialog->setRange(1, std::max(1, range));
    m_dialog->setStep(1);
    m_dialog->m_strCaption = caption;
    m_dialog->m_strStep = step;
    m_dialog->showNow();
    m_dialog->updateData(false);
}

void ResourceSaveProgressDialog::restart(int range, const QString& step)
{
    if (!m_dialog)
        return;
    m_dialog->setPos(0);
    m_dialog->setRange(1, std::max(1, range));
    m_dialog->m_strStep = step;
    m_dialog->updateStage();
}

void ResourceSaveProgressDialog::step()
{
    if (m_dialog)
        m_dialog->stepIt();
}

void ResourceSaveProgressDialog::finish()
{
    if (m_dialog) {
        m_dialog->hide();
        m_dialog.reset();
    }
}

} // namespace dravik
