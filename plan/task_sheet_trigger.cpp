#include "plan/task_sheet_trigger.h"

#include "shell/window_context.h"

#include "plan/plan_edit_rule.h"
#include "plan/plan_grid_model.h"
#include "plan/task_sheet_opener.h"
#include "widgets/grid_date_delegate.h"
#include "widgets/grid_view.h"
#include "widgets/type_ahead.h"

#include <QKeyEvent>

namespace dravik {

CTaskSheetTrigger* CTaskSheetTrigger::install(CGridView* grid, WindowContext& context, RatesSource rates)
{
    return new CTaskSheetTrigger(grid, context, std::move(rates));
}

CTaskSheetTrigger::CTaskSheetTrigger(CGridView* grid, WindowContext& context, RatesSource rates)
    : QObject(grid)
    , m_grid(grid)
    , m_context(context)
    , m_project(context.project())
    , m_rates(std::move(rates))
{
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { open(index.row(), index.column(), std::nullopt); });
    // The date editors' double click commits the date first (the grid's own connection, made earlier).
    for (int column : { int(CPlanGridModel::kStart), int(CPlanGridModel::kEnd) }) {
        if (auto* dates = qobject_cast<CGridDateDelegate*>(grid->itemDelegateForColumn(column))) {
            connect(
                dates, &CGridDateDelegate::editorDoubleClicked, this,
                [this](const QModelIndex& index) { open(index.row(), index.column(), std::nullopt); },
                Qt::QueuedConnection);
        }
    }
}

CTaskSheetTrigger::~CTaskSheetTrigger() = default;

void CTaskSheetTrigger::open(int modelRow, int column, std::optional<QChar> typed)
{
    if (modelRow < 0 || m_bOpen || !planEditable(m_context.session(), m_context.project()))
        return;
    m_bOpen = true;
    // Names typed at full speed, Return and Down between them (a paste tool, a scanner): the rest of a
    // name comes while the sheet is built, shown and handed the keyboard, and the next row and name
    // while the sheet closes and the plan takes the change. A sheet opened by a double click is typed
    // into as soon: the keys are held the same way. Keys are held from here until they are all where
    // they were typed for.
    if (m_typedKeys)
        m_typedKeys->hold();
    else
        m_typedKeys = std::make_unique<CTypeAhead>();
    CTypeAhead* keys = m_typedKeys.get();
    OpenTaskSheet(m_project, m_context.session(), m_grid->window(), modelRow + 1, column, typed, m_rates(), keys);
    m_bOpen = false;
    // What was typed after the key that closed the sheet is the grid's, which is there already.
    keys->setTarget(m_grid, CTypeAhead::Ready::kWhenUnblocked);
}

bool CTaskSheetTrigger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = m_grid->currentIndex();
    const QString text = key->text();
    if (!current.isValid() || text.size() != 1 || !text.front().isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (current.column() != CPlanGridModel::kName && current.column() != CPlanGridModel::kPredecessors)
        return false;
    open(current.row(), current.column(), text.front());
    return true;
}

} // namespace dravik
