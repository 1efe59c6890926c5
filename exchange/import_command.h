#pragma once

#include <QString>

#include <functional>

namespace dravik {

class CDocTemplate;

// Options > Import from Xl: the plan window closes first, with its own question about unsaved
// changes, so the import never runs beside a plan that still holds them; Cancel there ends the
// command before a workbook is asked for. Then the workbook, the dialog, and the plan window again
// over the reloaded plan.
class CImportCommand {
public:
    struct Hooks {
        std::function<bool()> closePlanWindow; // false: the user kept it open
        std::function<QString()> chooseWorkbook; // empty: cancelled
        std::function<void(const QString& path)> runDialog;
        std::function<void()> openPlan;
    };

    static void run(const Hooks& hooks);

    // Closes the first window of the template now, after the document's own question; false when
    // the user kept it open. True when there was none.
    static bool closeFirstWindow(CDocTemplate* docTemplate);
};

} // namespace dravik
