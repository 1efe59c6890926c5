/*
 * Declares the ResourceSaveProgress that owns its window and holds it only from start() to
 * finish().
 */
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

    void start(int range, const QString& title, const QString& caption, const QString& step) override;
    void restart(int range, const QString& step) override;
    void step() override;
    void finish() override;

private:
    // Null before start() and after finish(), so each use outside start() checks it first.
    std::unique_ptr<CProgressDlg> m_dialog;
};

} // namespace dravik
