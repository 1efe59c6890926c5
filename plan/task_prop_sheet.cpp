#include "plan/task_prop_sheet.h"

#include <algorithm>

#include "shell/dialog_buttons.h"

#include "core/model/resource_cost.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "plan/picture_right_delegate.h"
#include "plan/plan_pictures.h"
#include "plan/task_name_edit.h"
#include "plan/task_sheet_exchange.h"
#include "widgets/grid_editor_delegates.h"
#include "widgets/grid_editors.h"
#include "widgets/type_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QPalette>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravik {

namespace {

const QString kSelectOne = QStringLiteral("Select One");

QDateEdit* datePicker(QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDateRange(CGridDateEdit::kFirstDate, CGridDateEdit::kLastDate);
    picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    // A date typed section by section is no date until it is whole: the duration is worked out again,
    // and the date checked, once the user leaves the field or presses Enter, never for the day a half
    // typed date happens to make.
    picker->setKeyboardTracking(false);
    return picker;
}

// A task may already lie outside the pickers' years (another client, or a schedule that ran past
// 2030): a picker clamped to its range would show such a date as its last day and edit from that, so
// the range reaches as far as the date while it is shown, as the grid's date editor does.
void showDate(QDateEdit* picker, const QDate& date)
{
    if (date.isValid())
        picker->setDateRange(std::min(CGridDateEdit::kFirstDate, date), std::max(CGridDateEdit::kLastDate, date));
    picker->setDate(date);
}

QTableWidgetItem* readOnly(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The owner column shows the owner's mark, no text.
void setOwnerCell(QTableWidgetItem* item, bool owner)
{
    item->setData(Qt::DecorationRole, owner ? QVariant(PlanPictures::owner()) : QVariant());
}

// The task's resources as they came, where nothing can be priced or checked: nothing in them can be changed.
void showAsTheyAre(QTableWidget* grid, const std::vector<TaskResourceAssignment>& assignments)
{
    grid->setRowCount(int(assignments.size()));
    for (int r = 0; r < int(assignments.size()); ++r) {
        const TaskResourceAssignment& a = assignments[size_t(r)];
        grid->setItem(r, 0, readOnly(QString()));
        setOwnerCell(grid->item(r, 0), a.m_bOwner);
        grid->setItem(r, 1, readOnly(a.m_strResourceId));
        grid->setItem(r, 2, readOnly(QString::number(a.m_nUnits)));
        grid->setItem(r, 3, readOnly(QString::number(a.m_dCost, 'f', 3)));
    }
    grid->setEnabled(false);
}

// Sets a cell's text in place: the cell being edited may be the one whose change is being handled.
void setCell(QTableWidget* grid, int row, int column, const QString& text, bool editable)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

// An editor still open over one of the grid's cells gives its value back, as leaving the cell would.
void commitOpenEditor(QTableWidget* grid)
{
    if (grid && grid->isAncestorOf(QApplication::focusWidget()))
        grid->setFocus();
}

QString roleCaption(int role)
{
    switch (role) {
    case Session::kProjectManager:
        return QStringLiteral("Manager");
    case Session::kProjectLeader:
        return QStringLiteral("Leader");
    case Session::kAdministrator:
        return QStringLiteral("Adminstrator");
    default:
        return QStringLiteral("Team member");
    }
}

} // namespace

CTaskPropSheet::CTaskPropSheet(TaskSheetValues& values, const CTaskList& tasks, const CWorkCalendar& calendar,
    const Session& session, const ResourceCosts* costs, QWidget* parent)
    : QDialog(parent)
    , m_values(values)
    , m_tasks(tasks)
    , m_costs(costs)
    , m_general(values, calendar)
    , m_links(tasks, calendar, values.taskNo)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Task Information : %1").arg(values.row));
    setObjectName(QStringLiteral("taskSheet"));
    // The sheet opens in its page's first field, not on the tabs; Ctrl+Tab still turns the pages.
    m_tabs->tabBar()->setFocusPolicy(Qt::ClickFocus);
    if (costs)
        m_resources = std::make_unique<CResourceAssignments>(tasks, *costs, values.taskNo);
    m_links.load(values.preds);

    m_pages[TaskSheetValues::kGeneral] = buildGeneral();
    m_tabs->addTab(m_pages[TaskSheetValues::kGeneral], QStringLiteral("General"));
    if (values.linkPages) {
        m_pages[TaskSheetValues::kResources] = buildResources();
        m_tabs->addTab(m_pages[TaskSheetValues::kResources], QStringLiteral("Resources"));
        m_pages[TaskSheetValues::kPredecessors] = buildPredecessors();
        m_tabs->addTab(m_pages[TaskSheetValues::kPredecessors], QStringLiteral("Predecessors"));
    }
    m_pages[TaskSheetValues::kAdvanced] = buildAdvanced(session.userRole);
    m_tabs->addTab(m_pages[TaskSheetValues::kAdvanced], QStringLiteral("Advanced"));

    // Each page has a help topic of its own; the button names the shown page's.
    const auto keyword = [this] {
        const QWidget* page = m_tabs->currentWidget();
        if (page == m_pages[TaskSheetValues::kResources])
            return QStringLiteral("Task Resource Information");
        if (page == m_pages[TaskSheetValues::kPredecessors])
            return QStringLiteral("Task Predecessor Information");
        if (page == m_pages[TaskSheetValues::kAdvanced])
            return QStringLiteral("Advanced Task Options");
        return QStringLiteral("General Task Information");
    };
    auto* buttons = new DialogButtons(this, { .helpTopic = keyword() });
    QPushButton* help = buttons->helpButton();
    connect(m_tabs, &QTabWidget::currentChanged, help, [help, keyword] { help->setToolTip(keyword()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    resize(560, 420);
    showGeneral();
    if (QWidget* first = page(TaskSheetValues::Page(values.firstPage)))
        m_tabs->setCurrentWidget(first);
    m_nCurrentPage = m_tabs->currentIndex();
    enterPage(pageAt(m_nCurrentPage));
    connect(m_tabs, &QTabWidget::currentChanged, this, &CTaskPropSheet::pageChanged);
}

CTaskPropSheet::~CTaskPropSheet() = default;

QWidget* CTaskPropSheet::page(TaskSheetValues::Page which) const
{
    return m_pages[which];
}

TaskSheetValues::Page CTaskPropSheet::pageAt(int index) const
{
    QWidget* widget = m_tabs->widget(index);
    for (int p = 0; p < 4; ++p) {
        if (m_pages[p] && m_pages[p] == widget)
            return TaskSheetValues::Page(p);
    }
    return TaskSheetValues::kGeneral;
}

// ---- General ----

QWidget* CTaskPropSheet::buildGeneral()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_name = new CTaskNameEdit(page);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setMaxLength(89);
    m_duration = new QLineEdit(page);
    m_duration->setObjectName(QStringLiteral("duration"));
    m_duration->setMaxLength(19);
    // Typed digits only; a pasted negative number still reaches the rule that refuses it.
    m_duration->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), page));
    // The arrows step the duration between 0 and 4464 working days.
    m_spin = new QSpinBox(page);
    m_spin->setObjectName(QStringLiteral("durationSpin"));
    m_spin->setRange(0, 4464);
    m_spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_spin->setFixedWidth(m_spin->sizeHint().height() + 4);
    // Only its arrows show: the number is the one of the box beside it, and a sliver of a digit
    // would only look like a fault.
    QPalette arrowsOnly = m_spin->palette();
    for (const QPalette::ColorRole role : { QPalette::Text, QPalette::HighlightedText, QPalette::Highlight })
        arrowsOnly.setColor(role, Qt::transparent);
    m_spin->setPalette(arrowsOnly);
    m_priority = new QComboBox(page);
    m_priority->addItems({ QStringLiteral("Highest"), QStringLiteral("Very High"), QStringLiteral("Higher"),
        QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"), QStringLiteral("Lower"),
        QStringLiteral("Very Low"), QStringLiteral("Lowest") });
    m_milestone = new QCheckBox(QStringLiteral("Milestone"), page);
    m_start = datePicker(page);
    m_start->setObjectName(QStringLiteral("start"));
    m_end = datePicker(page);
    m_end->setObjectName(QStringLiteral("end"));
    form->addRow(QStringLiteral("Name:"), m_name);
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(m_duration);
    durationRow->addWidget(m_spin);
    form->addRow(QStringLiteral("Duration:"), durationRow);
    form->addRow(QStringLiteral("Priority:"), m_priority);
    form->addRow(QString(), m_milestone);
    auto* dates = new QGroupBox(QStringLiteral("Dates"), page);
    auto* dateForm = new QFormLayout(dates);
    dateForm->addRow(QStringLiteral("Start:"), m_start);
    dateForm->addRow(QStringLiteral("End:"), m_end);
    form->addRow(dates);
    // A summary's dates and duration come from its sub-tasks.
    m_start->setEnabled(!m_values.summary);
    m_end->setEnabled(!m_values.summary);
    m_duration->setEnabled(!m_values.summary);
    m_spin->setEnabled(!m_values.summary);
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int days) {
        if (!m_bFilling)
            m_duration->setText(QString::number(days));
    });

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_values.name = text; });
    connect(m_priority, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bFilling)
            m_values.priority = index;
    });
    connect(m_milestone, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_bFilling)
            m_values.milestone = on;
    });
    // The duration and the two dates each move the others.
    const auto retime = [this](auto* field, auto changed, auto rule) {
        connect(field, changed, this, [this, rule](const auto& value) {
            if (m_bFilling)
                return;
            (m_general.*rule)(value);
            showGeneral();
        });
    };
    retime(m_duration, &QLineEdit::textChanged, &CGeneralPageRules::durationTyped);
    retime(m_start, &QDateEdit::dateChanged, &CGeneralPageRules::startChosen);
    retime(m_end, &QDateEdit::dateChanged, &CGeneralPageRules::endChosen);
    return page;
}

void CTaskPropSheet::showGeneral()
{
    m_bFilling = true;
    if (m_name->text() != m_values.name)
        m_name->setText(m_values.name);
    if (m_duration->text() != m_values.duration) {
        const int caret = m_duration->cursorPosition();
        m_duration->setText(m_values.duration);
        m_duration->setCursorPosition(qMin(caret, int(m_values.duration.size())));
    }
    m_spin->setValue(qBound(0, m_values.duration.toInt(), 4464));
    m_priority->setCurrentIndex(m_values.priority);
    m_milestone->setChecked(m_values.milestone);
    showDate(m_start, m_values.start);
    showDate(m_end, m_values.end);
    m_bFilling = false;
}

// ---- Resources ----

QWidget* CTaskPropSheet::buildResources()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_resourceGrid = new QTableWidget(0, 4, page);
    m_resourceGrid->setObjectName(QStringLiteral("resourceGrid"));
    m_resourceGrid->setHorizontalHeaderLabels(
        { QStringLiteral("Owner"), QStringLiteral("Name"), QStringLiteral("Units"), QStringLiteral("Cost") });
    m_resourceGrid->verticalHeader()->hide();
    m_resourceGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_resourceGrid->setColumnWidth(0, 60);
    // The owner's mark stands at the right of its cell, beside the resource's name.
    m_resourceGrid->setItemDelegate(new CPictureRightDelegate({ 0 }, m_resourceGrid));
    m_resourceGrid->setColumnWidth(2, 100);
    // Units are a number of whole units: no blanks, no letters.
    auto* units = new CGridTextDelegate(m_resourceGrid, false);
    units->setNumbersOnly(true);
    m_resourceGrid->setItemDelegateForColumn(2, units);
    if (m_resources) {
        auto* names = new CGridComboDelegate(m_resourceGrid);
        QStringList choices{ kSelectOne };
        for (const ResourceRateRecord& rate : m_costs->rates())
            choices.append(rate.id);
        names->setChoices(choices);
        m_resourceGrid->setItemDelegateForColumn(1, names);
    }
    layout->addWidget(m_resourceGrid);
    if (!m_resources) {
        // Without the project's resources nothing can be priced or checked: the task's resources are
        // shown as they are and go back untouched.
        auto* note = new QLabel(CTaskSheetExchange::kRatesUnreadable, page);
        note->setObjectName(QStringLiteral("ratesNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
        showAsTheyAre(m_resourceGrid, m_values.assignments);
    }
    // The legend of the owner column's mark.
    auto* legend = new QHBoxLayout;
    auto* ownerMark = new QLabel(page);
    ownerMark->setObjectName(QStringLiteral("ownerLegendIcon"));
    ownerMark->setPixmap(PlanPictures::ownerLegend());
    legend->addWidget(ownerMark);
    legend->addWidget(new QLabel(QStringLiteral("Task Owner"), page));
    legend->addStretch();
    layout->addLayout(legend);
    auto* costRow = new QFormLayout;
    m_cost = new QLineEdit(m_values.cost, page);
    m_cost->setReadOnly(true);
    m_cost->setObjectName(QStringLiteral("cost"));
    costRow->addRow(QStringLiteral("Cost"), m_cost);
    layout->addLayout(costRow);
    if (!m_resources)
        return page;
    m_resources->setRowShown([this](int row) {
        const QRect cell = m_resourceGrid->visualRect(m_resourceGrid->model()->index(row, 1));
        return cell.isValid() && m_resourceGrid->viewport()->rect().intersects(cell);
    });

    // A click puts the cell's editor over it (the list of resources, or the units where they may be
    // typed); the owner column toggles the owner.
    connect(m_resourceGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != 0) {
            m_resourceGrid->edit(m_resourceGrid->model()->index(row, column));
            return;
        }
        m_resources->clickOwner(row);
        showResources();
    });
    // What an editor gives back: a resource picked in another entry, or typed units.
    connect(m_resourceGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_bFilling)
            return;
        if (item->column() == 1) {
            const QString id = item->text();
            m_resources->chooseResource(item->row(), id == kSelectOne ? QString() : id);
        } else if (item->column() == 2) {
            m_resources->typeUnits(item->row(), item->text());
        } else {
            return;
        }
        showResources();
    });
    return page;
}

void CTaskPropSheet::showResources()
{
    if (!m_resources)
        return;
    const bool filling = m_bFilling;
    m_bFilling = true;
    const auto& rows = m_resources->rows();
    m_resourceGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const CResourceAssignments::Row& row = rows[size_t(r)];
        setCell(m_resourceGrid, r, 0, QString(), false);
        setOwnerCell(m_resourceGrid->item(r, 0), row.owner);
        const ResourceRateRecord* rate = m_costs->find(row.id);
        setCell(m_resourceGrid, r, 1, row.id, true);
        // A resource missing from the list opens the list on "Select One".
        m_resourceGrid->item(r, 1)->setData(CGridComboDelegate::kShownChoiceRole, rate ? row.id : kSelectOne);
        // Units are typed only for a material that is not shared.
        const bool unitsEditable = rate && rate->kind != 'h' && !rate->sharable;
        setCell(m_resourceGrid, r, 2, row.units, unitsEditable);
        setCell(m_resourceGrid, r, 3, row.cost, false);
    }
    m_values.cost = m_resources->totalCost();
    m_cost->setText(m_values.cost);
    m_bFilling = filling;
}

// ---- Predecessors ----

QWidget* CTaskPropSheet::buildPredecessors()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_predGrid = new QTableWidget(TaskPredecessors::kSlots, 2, page);
    m_predGrid->setObjectName(QStringLiteral("predecessorGrid"));
    m_predGrid->setHorizontalHeaderLabels({ QStringLiteral("Task ID"), QStringLiteral("Task Name") });
    m_predGrid->verticalHeader()->hide();
    m_predGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_predGrid->setColumnWidth(0, 110);
    layout->addWidget(m_predGrid);
    m_predChoices = CPredecessorLinks::choices(m_tasks, m_values.taskNo);
    QStringList numbers{ kSelectOne };
    QStringList names{ kSelectOne };
    for (const CPredecessorLinks::Choice& choice : m_predChoices) {
        numbers.append(QString::number(choice.taskNo));
        names.append(choice.text);
    }
    auto* numberList = new CGridComboDelegate(m_predGrid);
    numberList->setChoices(numbers);
    m_predGrid->setItemDelegateForColumn(0, numberList);
    auto* nameList = new CGridComboDelegate(m_predGrid);
    nameList->setChoices(names);
    m_predGrid->setItemDelegateForColumn(1, nameList);
    connect(m_predGrid, &QTableWidget::cellClicked, this,
        [this](int row, int column) { m_predGrid->edit(m_predGrid->model()->index(row, column)); });
    // A task picked by its number or by its name.
    connect(m_predGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_bFilling)
            return;
        int chosen = 0; // "Select One"
        if (item->column() == 0) {
            chosen = item->text().toInt();
        } else {
            for (const CPredecessorLinks::Choice& choice : m_predChoices)
                if (choice.text == item->text())
                    chosen = choice.taskNo;
        }
        m_links.choose(item->row(), chosen);
        ShowPredecessors();
    });
    ShowPredecessors();
    return page;
}

void CTaskPropSheet::ShowPredecessors()
{
    const bool filling = m_bFilling;
    m_bFilling = true;
    for (int r = 0; r < TaskPredecessors::kSlots; ++r) {
        const CPredecessorLinks::Row& row = m_links.rows()[size_t(r)];
        const int taskNo = row.number.toInt();
        QString number = kSelectOne;
        QString name = kSelectOne;
        for (const CPredecessorLinks::Choice& choice : m_predChoices) {
            if (choice.taskNo == taskNo) {
                number = row.number;
                name = choice.text;
            }
        }
        setCell(m_predGrid, r, 0, row.number, true);
        m_predGrid->item(r, 0)->setData(CGridComboDelegate::kShownChoiceRole, number);
        // The cell shows the task's name; its list offers "number - name".
        setCell(m_predGrid, r, 1, row.name, true);
        m_predGrid->item(r, 1)->setData(CGridComboDelegate::kShownChoiceRole, name);
    }
    m_bFilling = filling;
}

// ---- Advanced ----

QWidget* CTaskPropSheet::buildAdvanced(int role)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* reminderBox = new QGroupBox(QStringLiteral("Set Task Reminder"), page);
    auto* reminderForm = new QFormLayout(reminderBox);
    m_reminder = new QCheckBox(roleCaption(role), reminderBox);
    m_reminder->setObjectName(QStringLiteral("reminder"));
    m_reminderDate = new QDateTimeEdit(reminderBox);
    m_reminderDate->setCalendarPopup(true);
    m_reminderDate->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    m_reminderHour = new QComboBox(reminderBox);
    m_reminderHour->setObjectName(QStringLiteral("reminderHour"));
    for (int hour = 1; hour <= 24; ++hour)
        m_reminderHour->addItem(QString::number(hour));
    reminderForm->addRow(m_reminder);
    reminderForm->addRow(m_reminderDate, m_reminderHour);
    reminderForm->addRow(QString(), new QLabel(QStringLiteral("Hrs"), reminderBox));
    auto* statusBox = new QGroupBox(QStringLiteral("Task Status"), page);
    auto* statusForm = new QFormLayout(statusBox);
    auto* status = new QLineEdit(m_values.status, statusBox);
    status->setReadOnly(true);
    status->setEnabled(false);
    statusForm->addRow(QStringLiteral("Current Status :"), status);
    layout->addWidget(reminderBox);
    layout->addWidget(statusBox);
    layout->addStretch();

    // An administrator keeps no reminders.
    if (role == Session::kAdministrator)
        m_values.reminder = false;
    m_reminder->setChecked(m_values.reminder);
    m_reminder->setEnabled(role != Session::kAdministrator);
    m_reminderDate->setDateTime(m_values.reminderDate.isValid() ? m_values.reminderDate : QDateTime::currentDateTime());
    m_reminderHour->setCurrentIndex(m_values.reminderHour);
    const auto enable = [this](bool on) {
        m_reminderDate->setEnabled(on);
        m_reminderHour->setEnabled(on);
    };
    enable(m_values.reminder);
    connect(m_reminder, &QCheckBox::toggled, this, [this, enable](bool on) {
        m_values.reminder = on;
        enable(on);
    });
    return page;
}

// ---- moving between pages ----

void CTaskPropSheet::enterPage(TaskSheetValues::Page which)
{
    if (which == TaskSheetValues::kResources && m_resources) {
        if (!m_bResourcesShown) {
            m_bResourcesShown = true;
            m_values.datesChanged = false;
            m_resources->load(m_values.assignments, m_values.owner, m_values.start, m_values.end);
            showResources();
        } else if (m_values.datesChanged) {
            m_values.datesChanged = false;
            m_resources->setDates(m_values.start, m_values.end);
        }
    } else if (which == TaskSheetValues::kPredecessors) {
        m_bPredecessorsShown = true;
        m_links.setTask(m_values.start, m_values.end, m_values.duration.toInt());
    }
}

void CTaskPropSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_typedKeys || event->spontaneous())
        return;
    // Opened by a double click: the keys typed meanwhile are for whichever field has the focus.
    if (!m_bOpenedByKey) {
        m_typedKeys->setTarget(this);
        return;
    }
    if (pageAt(m_tabs->currentIndex()) != TaskSheetValues::kGeneral) {
        m_typedKeys->setTarget(nullptr);
        return;
    }
    // The name has the focus when the window system hands the sheet the keyboard; the keys typed
    // until then follow the name's first letter.
    m_name->setFocus();
    m_typedKeys->setTarget(m_name);
}

bool CTaskPropSheet::leavePage(TaskSheetValues::Page which)
{
    if (which == TaskSheetValues::kResources)
        commitOpenEditor(m_resourceGrid);
    if (which == TaskSheetValues::kPredecessors)
        commitOpenEditor(m_predGrid);
    if (which == TaskSheetValues::kGeneral) {
        const bool left = m_general.leave();
        showGeneral();
        if (!left)
            m_name->setFocus();
        return left;
    }
    if (which == TaskSheetValues::kPredecessors) {
        if (m_links.datesChanged()) {
            m_values.start = m_links.start();
            m_values.end = m_links.end();
            showGeneral();
        }
        // A refused link keeps the user on the page once.
        if (m_links.refuseLeave()) {
            m_links.clearRefuseLeave();
            return false;
        }
    }
    return true;
}

void CTaskPropSheet::pageChanged(int index)
{
    if (!leavePage(pageAt(m_nCurrentPage))) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_nCurrentPage);
        return;
    }
    m_nCurrentPage = index;
    enterPage(pageAt(index));
}

void CTaskPropSheet::accept()
{
    // A date still being typed is the user's date: it counts before the page is left.
    m_start->interpretText();
    m_end->interpretText();
    if (!leavePage(pageAt(m_nCurrentPage)))
        return;
    if (m_bPredecessorsShown)
        m_values.preds = m_links.packed(m_values.preds);
    if (m_bResourcesShown && m_resources) {
        m_values.assignments = m_resources->result();
        m_values.owner = m_resources->owner();
        m_values.cost = m_resources->totalCost();
        m_values.sharesChanged = m_resources->sharesChanged();
        m_values.changedResources = m_resources->changedResources();
    }
    if (m_values.reminder) {
        // No hour chosen reminds at one in the morning.
        const int index = m_reminderHour->currentIndex();
        const int hour = index < 0 ? 1 : index;
        const QDateTime chosen = m_reminderDate->dateTime();
        m_values.reminderHour = hour;
        m_values.reminderDate = QDateTime(chosen.date(), QTime(hour, chosen.time().minute(), chosen.time().second()));
    }
    QDialog::accept();
}

void CTaskPropSheet::done(int result)
{
    // The keys typed after the one that closes the sheet (the next row, the next name) arrive while
    // it closes and the plan takes the change; they are not the closed sheet's.
    if (m_typedKeys)
        m_typedKeys->holdAsClosing(this);
    QDialog::done(result);
}

} // namespace dravik
