#pragma once

#include "planstore/plan_save_progress.h"

#include <memory>

namespace dravik {

class CProgressDlg;

// The plan save's progress shown in the shared progress dialog.
class PlanSaveProgressDialog final : public PlanSaveProgress {
public:
    PlanSaveProgressDialog();
    ~PlanSaveProgressDialog() override;

    void start(int range, const QString& title, const QString& caption, const QString& status) override;
    void setStatus(const QString& status) override;
    void step(int count) override;
    // A step line that counts through the work: shown with the next paint that is due, not at once.
    void showCount(const QString& text);
    void finish() override;
    void stepAside() override;
    void comeBack() override;

    // The window while the save shows it, else nullptr.
    CProgressDlg* window() const { return m_dialog.get(); }

private:
    std::unique_ptr<CProgressDlg> m_dialog;
    bool m_aside = false;
};

} // namespace dravik
