#pragma once

#include "plan/commit_progress.h"

#include <memory>

namespace dravik {

class CProgressDlg;

// The plan commit's progress shown in the shared progress dialog.
class CommitProgressDialog final : public CommitProgress {
public:
    CommitProgressDialog();
    ~CommitProgressDialog() override;

    void Start(int range, const QString& title, const QString& caption, const QString& status) override;
    void SetStatus(const QString& status) override;
    void Step(int count) override;
    // A step line that counts through the work: shown with the next paint that is due, not at once.
    void ShowCount(const QString& text);
    void Finish() override;

private:
    std::unique_ptr<CProgressDlg> m_dialog;
};

} // namespace dravik
