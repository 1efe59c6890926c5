/*
 * Runs one progress window through a save: start opens it or reuses the one that is up, the status
 * and step calls do nothing without it, and finish destroys it. In between, stepAside and comeBack
 * hide and show it.
 */
#include "shell/plan_save_progress_dialog.h"

#include "shell/progress_dlg.h"

namespace dravik {

PlanSaveProgressDialog::PlanSaveProgressDialog() = default;

// Defined here, where CProgressDlg is a complete type, as the unique_ptr needs to delete it.
PlanSaveProgressDialog::~PlanSaveProgressDialog() = default;

void PlanSaveProgressDialog::start(int range, const QString& title, const QString& caption, const QString& status)
{
    // Started again, the window that is up takes the new stage instead of a new window blinking in.
    const bool up = m_dialog != nullptr;
    if (!up)
        m_dialog = std::make_unique<CProgressDlg>();
    m_dialog->setRange(1, range);
    m_dialog->setStep(1);
    m_dialog->setWindowTitle(title);
    m_dialog->m_strCaption = caption;
    m_dialog->m_strStep = status;
    // Shown after the range and texts are set, so the window never appears without them.
    if (!up)
        m_dialog->showNow();
    m_dialog->updateStage();
}

void PlanSaveProgressDialog::setStatus(const QString& status)
{
    if (!m_dialog)
        return;
    m_dialog->m_strStep = status;
    m_dialog->updateStage();
}

void PlanSaveProgressDialog::showCount(const QString& text)
{
    if (!m_dialog)
        return;
    m_dialog->m_strStep = text;
    m_dialog->updateData(false);
}

void PlanSaveProgressDialog::step(int count)
{
    if (!m_dialog)
        return;
    for (int i = 0; i < count; ++i)
        m_dialog->stepIt();
}

void PlanSaveProgressDialog::finish()
{
    m_aside = false;
    if (!m_dialog)
        return;
    m_dialog->hide();
    m_dialog.reset();
}

void PlanSaveProgressDialog::stepAside()
{
    // A window that is already hidden is not marked, so comeBack will not bring it up.
    if (!m_dialog || !m_dialog->isVisible())
        return;
    m_dialog->hide();
    m_aside = true;
}

void PlanSaveProgressDialog::comeBack()
{
    if (!m_aside || !m_dialog)
        return;
    m_aside = false;
    m_dialog->showNow();
}

} // namespace dravik
