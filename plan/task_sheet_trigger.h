#pragma once

#include "core/text/resource_text.h"

#include <QChar>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace dravik {

class CGridView;
class CTypeAhead;
class COpenProject;
class WindowContext;

// Opens the task sheet from the plan grid: a double click on a cell or in a cell editor (the edit
// committed first), or a key typed in the Task Name or Predecessors column, which becomes the first
// letter of a new task's name.
class CTaskSheetTrigger : public QObject {
    Q_OBJECT
public:
    using RatesSource = std::function<QList<ResourceRateRecord>()>;

    // Lives as a child of the grid; the sheets it opens edit the context's plan.
    static CTaskSheetTrigger* install(CGridView* grid, WindowContext& context, RatesSource rates);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTaskSheetTrigger(CGridView* grid, WindowContext& context, RatesSource rates);
    ~CTaskSheetTrigger() override;
    void open(int modelRow, int column, std::optional<QChar> typed);

    CGridView* m_grid;
    WindowContext& m_context;
    COpenProject& m_project;
    bool m_bOpen = false; // a second double click reaching the grid while the sheet runs
    RatesSource m_rates;
    // The keys typed after the key that opens a sheet, from then until they are all where they were
    // typed for: the sheet's name, and after the key that closes the sheet, the grid again.
    std::unique_ptr<CTypeAhead> m_typedKeys;
};

} // namespace dravik
