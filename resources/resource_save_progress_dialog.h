#pragma once

#include "resources/resource_server.h"

#include <memory>

namespace dravik {

class CProgressDlg;

// The resource save's progress in the shared progress window.
class ResourceSaveProgressDialog final : public ResourceSaveProgress {
public:
    ResourceSaveProgressDialog();
    ~ResourceSaveProgressDialog() override;

    void Start(int range, const QString& title, const QString& caption, const QString& step) override;
    void Restart(int range, const QString& step) override;
    void Step() override;
    void Finish() override;

private:
    std::unique_ptr<CProgressDlg> m_dialog;
};

} // namespace dravik
