/*
 * Shows one CalendarEditor in a dialog and passes the user's input to it: a mouse press, check
 * box, navigation button or menu command calls the editor, and refresh() then copies the editor's
 * state into the controls. LoadCalendar() reads the stored text into the editor, and its outcome
 * decides whether editing and saving are allowed. The constructor does not load, so LoadCalendar()
 * has to be called before exec() for the stored holidays to show. save() hands the store the text
 * last read together with the edited text, and takes back what was actually stored.
 */
#include "calendar/calendar_config_dlg.h"

#include "core/model/open_project.h"

#include "calendar/calendar_ids.h"
#include "calendar/holiday_comment_prompt.h"
#include "core/text/holiday_calendar_text.h"
#include "core/prompt.h"
#include "shell/dialog_buttons.h"
#include "shell/help_topic.h"
#include "widgets/dialog_controls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace dravik {

namespace {

// The number is padded with zeros to six digits, so a colour with a small or zero red part stays a
// valid style sheet value: 0x0000ff gives "#0000ff", not "#ff".
QString hex(unsigned rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

} // namespace

// build() has to come before refresh(), which writes through the widget pointers without testing
// them. Until LoadCalendar() runs, the grid shows the month of today with an empty holiday book.
CCalendarConfigDlg::CCalendarConfigDlg(
    COpenProject& project, const Session& session, QWidget* parent, const QDate& today)
    : QDialog(parent)
    , m_project(project)
    , m_session(session)
    , m_editor(today)
{
    setObjectName(QString::number(calendar_id::kDialog));
    setWindowTitle(QStringLiteral("Calender"));
    build();
    refresh();
}

// The layout made with this as parent becomes the dialog's own; the nested layouts get their owner
// when they are added to it.
void CCalendarConfigDlg::build()
{
    auto* top = new QHBoxLayout;
    top->addWidget(buildMonth());
    top->addWidget(buildHolidayPanel());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buildButtons());
}

// The grid has seven columns: the caption spans row 0, the weekday headings are row 1 and the day
// cells start at row 2. Each label's place in m_headers or m_cells matters, because eventFilter()
// finds out what was clicked by searching those arrays.
QGroupBox* CCalendarConfigDlg::buildMonth()
{
    auto* gridBox = new QGroupBox(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    m_pCaption = withId(new QLabel(gridBox), calendar_id::kMonthCaption);
    m_pCaption->setAlignment(Qt::AlignCenter);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setBold(true);
    m_pCaption->setFont(captionFont);
    grid->addWidget(m_pCaption, 0, 0, 1, 7);
    static const char* const kDays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    // A day with both markers, "28 (w)(y)", shows whole.
    const int cellWidth = qMax(56, fontMetrics().horizontalAdvance(QStringLiteral("28 (w)(y)")) + 8);
    for (int w = 0; w < 7; ++w) {
        auto* header = withId(new QLabel(QString::fromLatin1(kDays[w]), gridBox), calendar_id::kHeaders[w]);
        header->setAlignment(Qt::AlignCenter);
        header->setFixedSize(cellWidth, 22);
        header->setStyleSheet(QStringLiteral("background:%1; color:white;").arg(hex(MonthGrid::kHeaderRgb)));
        // A QLabel has no clicked signal, so the dialog watches the events of the headings and day
        // cells itself.
        header->installEventFilter(this);
        m_headers[static_cast<std::size_t>(w)] = header;
        grid->addWidget(header, 1, w);
    }
    for (int k = 0; k < MonthGrid::kCells; ++k) {
        auto* cell = withId(new QLabel(gridBox), calendar_id::kFirstDayCell + k);
        cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell->setFixedSize(cellWidth, 24);
        cell->installEventFilter(this);
        m_cells[static_cast<std::size_t>(k)] = cell;
        // Cells run row by row: cell 9 goes to grid row 2 + 9 / 7 = 3 and column 9 % 7 = 2, under
        // "Tue".
        grid->addWidget(cell, 2 + k / 7, k % 7);
    }
    auto* nav = new QHBoxLayout;
    const std::tuple<const char*, int, void (CalendarEditor::*)()> steps[] = {
        { "<<", calendar_id::kPreviousYear, &CalendarEditor::previousYear },
        { "<", calendar_id::kPrevious, &CalendarEditor::previousMonth },
        { "Today", calendar_id::kToday, &CalendarEditor::today },
        { ">", calendar_id::kNext, &CalendarEditor::nextMonth },
        { ">>", calendar_id::kNextYear, &CalendarEditor::nextYear },
    };
    for (const auto& [text, id, step] : steps) {
        QPushButton* b = idButton(gridBox, QString::fromLatin1(text), id);
        // The member pointer is copied into the lambda, since the steps table is gone by the time
        // a button is clicked. The step changes the editor alone, so refresh() has to follow it.
        connect(b, &QPushButton::clicked, this, [this, step = step] {
            (m_editor.*step)();
            refresh();
        });
        nav->addWidget(b);
    }
    auto* gridColumn = new QVBoxLayout(gridBox);
    gridColumn->addLayout(grid);
    gridColumn->addLayout(nav);
    gridColumn->addStretch(1);
    return gridBox;
}

QGroupBox* CCalendarConfigDlg::buildHolidayPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Holiday Setting"), this);
    auto* panelLayout = new QVBoxLayout(panel);
    m_pDate = readOnlyEdit(panel, calendar_id::kDateText);
    const auto check = [this, panel](const char* text, int id, void (CalendarEditor::*mark)(bool)) {
        auto* box = withId(new QCheckBox(QString::fromLatin1(text), panel), id);
        // The signal is clicked and not toggled: setChecked() in refresh() does not send clicked,
        // so showing the editor's state cannot start another edit.
        connect(box, &QCheckBox::clicked, this, [this, mark](bool on) {
            (m_editor.*mark)(on);
            refresh();
        });
        return box;
    };
    m_pHolidayCheck = check("Holiday", calendar_id::kHolidayCheck, &CalendarEditor::checkHoliday);
    m_pYearlyCheck = check("Holiday that occurs yearly", calendar_id::kYearlyCheck, &CalendarEditor::checkYearly);
    m_pWeeklyCheck = check("Holiday that occurs weekly", calendar_id::kWeeklyCheck, &CalendarEditor::checkWeekly);
    m_pComment = withId(new QPlainTextEdit(panel), calendar_id::kComment);
    // Comments are typed in answer to the editor's questions; this box just shows the one that
    // belongs to the day in the panel.
    m_pComment->setReadOnly(true);
    m_pComment->setFixedHeight(40);
    auto* listBox = new QGroupBox(QStringLiteral("Holiday List"), panel);
    auto* listLayout = new QVBoxLayout(listBox);
    m_pList = withId(new QTreeWidget(listBox), calendar_id::kHolidayList);
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({ QStringLiteral("Holiday Type"), QStringLiteral("Date") });
    // The longest type, "monthly-Wednesday", and the longest dates (every week of a month, a day of
    // September) show whole.
    const QFontMetrics listText(m_pList->font());
    m_pList->setColumnWidth(0, qMax(100, listText.horizontalAdvance(QStringLiteral("monthly-Wednesday")) + 16));
    m_pList->setColumnWidth(1,
        std::max({ 120, listText.horizontalAdvance(QStringLiteral("1,2,3,4,5,6,weeks")) + 16,
            listText.horizontalAdvance(QStringLiteral("September, 30, 2026")) + 16 }));
    // Both columns show side by side, beside the scroll bar a long list brings.
    m_pList->setMinimumWidth(m_pList->columnWidth(0) + m_pList->columnWidth(1) + 2 * m_pList->frameWidth()
        + m_pList->verticalScrollBar()->sizeHint().width());
    listLayout->addWidget(m_pList);
    for (QWidget* w :
        std::initializer_list<QWidget*>{ m_pDate, m_pHolidayCheck, m_pYearlyCheck, m_pWeeklyCheck, m_pComment })
        panelLayout->addWidget(w);
    panelLayout->addWidget(listBox, 1);
    // A floor only: a fixed minimum would stand in for the layout's own, and a dialog squeezed to it
    // (a small screen) would cut the holiday list off at the panel's edge.
    panel->setMinimumWidth(std::max(250, panel->minimumSizeHint().width()));
    return panel;
}

// The ids do not follow the labels: Apply carries button_id::kOk, while the button labelled Ok has
// an id of its own. Code that finds a button by id must not take kOk for the one that closes the
// dialog.
QHBoxLayout* CCalendarConfigDlg::buildButtons()
{
    QPushButton* ok = idButton(this, QStringLiteral("Ok"), calendar_id::kOkButton);
    QPushButton* cancel = idButton(this, QStringLiteral("Cancel"), button_id::kCancel);
    QPushButton* reset = idButton(this, QStringLiteral("Reset"), calendar_id::kReset);
    QPushButton* apply = idButton(this, QStringLiteral("Apply"), button_id::kOk);
    // Enter therefore saves and leaves the dialog open, unless another button has the focus.
    apply->setDefault(true);
    m_pHelp = idButton(this, QStringLiteral("Help"), calendar_id::kHelp);
    HelpTopic::bind(m_pHelp, QStringLiteral("Configuring calendar"));
    m_okButton = ok;
    m_applyButton = apply;
    m_resetButton = reset;
    connect(ok, &QPushButton::clicked, this, &CCalendarConfigDlg::OnOkButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &CCalendarConfigDlg::OnReset);
    connect(apply, &QPushButton::clicked, this, &CCalendarConfigDlg::OnApply);
    return widgetRow({ ok, cancel, reset, apply, m_pHelp });
}

void CCalendarConfigDlg::LoadCalendar()
{
    QString text;
    m_loaded = CalendarStore::load(text, m_session);
    // placeholder
    m_read = text;
    // A calendar that was not read is never written over the stored one: only Cancel is left.
    const bool mayWrite = m_loaded == CalendarStore::LoadOutcome::Loaded;
    m_okButton->setEnabled(mayWrite);
    m_applyButton->setEnabled(mayWrite);
    // Nor does it take changes: the days can be looked at, no holiday set or removed.
    m_mayEdit = mayWrite;
    m_resetButton->setEnabled(mayWrite);
    m_editor.load(HolidayCalendarText::read(text).lists);
    refresh();
    // Days are chosen with the mouse; until one is, the holiday list is what the keyboard works in.
    if (m_pHolidayCheck->isEnabled())
        m_pHolidayCheck->setFocus();
    else
        m_pList->setFocus();
}

// The comment prompt is built from the prompt in force before the scope begins, and both objects
// live until the modal loop ends. Keep this order of declaration: the scope is destroyed first,
// while the prompt it refers to still exists. Opening the dialog with show() would bypass the
// replacement.
int CCalendarConfigDlg::exec()
{
    HolidayCommentPrompt comments(prompt());
    PromptScope scope(comments);
    return QDialog::exec();
}

// Returns true for SaveOutcome::Saved alone. On any other outcome it returns before m_read and the
// editor are replaced, so the user's changes stay on screen and another try starts from the same
// base text.
bool CCalendarConfigDlg::save()
{
    QString stored;
    if (CalendarStore::save(m_read, m_editor.text(), m_loaded, m_project, m_session, &stored)
        != CalendarStore::SaveOutcome::Saved)
        return false;
    // The editor shows what the server holds now, other sessions' holidays merged in.
    m_loaded = CalendarStore::LoadOutcome::Loaded;
    // The next save has to be compared with what is stored now. With the text from the opening of
    // the dialog as its base, a second Apply would count the changes of the first one again.
    m_read = stored;
    // load() jumps back to today's month, so the editor is reloaded only when the stored text
    // differs from its own. Otherwise the user stays on the month being edited.
    if (stored != m_editor.text()) {
        m_editor.load(HolidayCalendarText::read(stored).lists);
        refresh();
    }
    return true;
}

// The result is not needed here, because the dialog stays open whether or not the save succeeded.
void CCalendarConfigDlg::OnApply()
{
    save();
}

void CCalendarConfigDlg::OnOkButton()
{
    // Holidays that did not reach the server would be lost with the window: it stays open. Apply
    // leaves the plan's dates alone (the user may still cancel); Ok works them out on what is stored.
    if (!save())
        return;
    // accept() hides the dialog, but a running exec() returns only after this slot has ended. The
    // announcement is therefore made inside exec(), with the replaced prompt still in force.
    accept();
    m_project.announceDatesFromCalendar();
}

// The guard covers direct calls, which a disabled button does not stop. The editor asks before it
// clears, and the stored calendar stays as it is until Ok or Apply.
void CCalendarConfigDlg::OnReset()
{
    if (!m_mayEdit)
        return;
    m_editor.reset();
    refresh();
}

// Copies in one direction, from the editor to the controls. Code that calls the editor has to call
// this afterwards, or the window goes on showing the old state.
void CCalendarConfigDlg::refresh()
{
    const MonthGrid& grid = m_editor.grid();
    m_pCaption->setText(grid.caption());
    for (int k = 0; k < MonthGrid::kCells; ++k) {
        QLabel* cell = m_cells[static_cast<std::size_t>(k)];
        cell->setText(grid.cell(k).text);
        cell->setStyleSheet(QStringLiteral("background:%1; color:black; border:1px inset #808080;")
                                .arg(hex(MonthGrid::rgb(grid.colour(k)))));
    }
    const SidePanel& panel = m_editor.panel();
    m_pDate->setText(panel.date);
    // Setting the text resets the cursor and the scroll position, so an unchanged comment is left
    // alone; refresh() runs often, even when the mouse rests on a day.
    if (m_pComment->toPlainText() != panel.comment)
        m_pComment->setPlainText(panel.comment);
    m_pHolidayCheck->setChecked(panel.holiday);
    m_pYearlyCheck->setChecked(panel.yearly);
    m_pWeeklyCheck->setChecked(panel.weekly);
    // Two conditions meet here: the editor says whether the panel's day can be edited now, and
    // m_mayEdit whether the calendar as a whole can.
    for (QCheckBox* box : { m_pHolidayCheck, m_pYearlyCheck, m_pWeeklyCheck })
        box->setEnabled(panel.checksEnabled && m_mayEdit);
    // The items are deleted and made anew, so the selection is lost and no item pointer may be
    // kept across a refresh().
    m_pList->clear();
    for (const HolidayRow& row : m_editor.holidayRows())
        m_pList->addTopLevelItem(new QTreeWidgetItem(QStringList{ row.type, row.date }));
}

// The right click goes to the editor first, which records the cell so that a later
// runMenuCommand() acts on it. refresh() comes before the test for None because a click on a blank
// cell also changes the panel, by clearing it. The menu is a child of the dialog, and the caller
// should delete it after use.
QMenu* CCalendarConfigDlg::cellMenuFor(int cellIndex)
{
    if (!m_mayEdit)
        return nullptr;
    HolidayDetails details;
    const CellMenu kind = m_editor.rightClickCell(MonthGrid::codeOf(cellIndex), &details);
    refresh();
    if (kind == CellMenu::None)
        return nullptr;
    auto* menu = new QMenu(this);
    // The command id travels in the action's data, which is how onCellRightClick() gets from the
    // chosen action to a command.
    auto add = [&](const QString& text, int id, bool checkable, bool checked) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        action->setCheckable(checkable);
        action->setChecked(checked);
    };
    // A day that is already some kind of holiday gets ticked toggles, a plain day gets commands
    // that add. On a day that is just a yearly holiday, "Occurs Yearly" is ticked and choosing it
    // removes the holiday, while choosing "Holiday" adds a dated one beside it.
    if (kind == CellMenu::Other) {
        menu->setTitle(QStringLiteral("Other"));
        add(QStringLiteral("Occurs Yearly"), calendar_id::kOccursYearly, true, details.yearly);
        add(QStringLiteral("Occurs Weekly"), calendar_id::kOccursWeekly, true, details.weekly);
        add(QStringLiteral("Holiday"), calendar_id::kHoliday, true, details.dated);
    } else {
        menu->setTitle(QStringLiteral("Set"));
        add(QStringLiteral("Set as Holiday"), calendar_id::kSetAsHoliday, false, false);
        add(QStringLiteral("Set as Yearly Holiday"), calendar_id::kSetAsYearlyHoliday, false, false);
        add(QStringLiteral("Set as Weekly Holiday"), calendar_id::kSetAsWeeklyHoliday, false, false);
    }
    return menu;
}

// The id names no day: the editor applies the command to the cell or weekday heading recorded by
// an earlier mouse call. An unknown id leaves without a refresh, as nothing has changed.
void CCalendarConfigDlg::runMenuCommand(int id)
{
    if (!m_mayEdit)
        return;
    switch (id) {
    case calendar_id::kOccursWeekly:
        m_editor.occursWeekly();
        break;
    case calendar_id::kSetAsWeeklyHoliday:
        m_editor.setAsWeeklyHoliday();
        break;
    case calendar_id::kHoliday:
        m_editor.holiday();
        break;
    case calendar_id::kSetAsHoliday:
        m_editor.setAsHoliday();
        break;
    case calendar_id::kSetAsYearlyHoliday:
        m_editor.setAsYearlyHoliday();
        break;
    case calendar_id::kOccursYearly:
        m_editor.occursYearly();
        break;
    case calendar_id::kRemoveHoliday:
        m_editor.removeHoliday();
        break;
    default:
        return;
    }
    refresh();
}

void CCalendarConfigDlg::onCellRightClick(int index, const QPoint& globalPos)
{
    QMenu* menu = cellMenuFor(index);
    if (!menu)
        return;
    QAction* chosen = menu->exec(globalPos);
    // A dismissed menu gives a null action, which becomes 0 here, so 0 cannot serve as a command
    // id.
    const int id = chosen ? chosen->data().toInt() : 0;
    // Without this, each menu opened would stay in memory as a child of the dialog until the
    // dialog itself is destroyed.
    menu->deleteLater();
    if (id)
        runMenuCommand(id);
}

void CCalendarConfigDlg::onHeaderRightClick(int weekday, const QPoint& globalPos)
{
    if (!m_mayEdit)
        return;
    const bool offer = m_editor.rightClickHeader(weekday);
    // Needed even when there is nothing to offer, because rightClickHeader() clears the panel in
    // both cases.
    refresh();
    if (!offer)
        return;
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Cal"));
    QAction* remove = menu.addAction(QStringLiteral("Remove Holiday"));
    if (menu.exec(globalPos) == remove)
        runMenuCommand(calendar_id::kRemoveHoliday);
}

int CCalendarConfigDlg::cellIndexOf(QObject* object) const
{
    for (int k = 0; k < MonthGrid::kCells; ++k)
        if (m_cells[static_cast<std::size_t>(k)] == object)
            return k;
    return -1;
}

// Weekdays count from 1 for Sunday, which leaves 0 free to mean "not a heading". The label "Wed"
// is at index 3 and gives 4.
int CCalendarConfigDlg::headerWeekdayOf(QObject* object) const
{
    for (int w = 0; w < 7; ++w)
        if (m_headers[static_cast<std::size_t>(w)] == object)
            return w + 1;
    return 0;
}

// Handles events of the day cells and headings and leaves other objects to the base class. At most
// one of index and weekday names a target, since the headings are searched only when no cell
// matched. Returning true ends the event here, so the label does not see it.
bool CCalendarConfigDlg::eventFilter(QObject* watched, QEvent* event)
{
    const int index = cellIndexOf(watched);
    const int weekday = index < 0 ? headerWeekdayOf(watched) : 0;
    if (index < 0 && weekday == 0)
        return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A cell is chosen to be looked at; a weekday's heading makes its days holidays.
            if (index >= 0)
                m_editor.clickCell(MonthGrid::codeOf(index));
            else if (m_mayEdit)
                m_editor.clickHeader(weekday);
            refresh();
            return true;
        }
        // The two handlers call refresh() themselves, so none follows here.
        if (mouse->button() == Qt::RightButton) {
            if (index >= 0)
                onCellRightClick(index, mouse->globalPosition().toPoint());
            else
                onHeaderRightClick(weekday, mouse->globalPosition().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::ToolTip && index >= 0) {
        // Resting on a day also moves the side panel to it and turns its check boxes off, so the
        // refresh is needed even when there is no comment to show.
        const std::optional<QString> tip = m_editor.hoverCell(MonthGrid::codeOf(index));
        refresh();
        // A comment comes from the server: shown as the characters it holds, never read as markup.
        if (tip && !tip->isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                Qt::convertFromPlainText(*tip, Qt::WhiteSpaceNormal), m_cells[std::size_t(index)]);
        else
            QToolTip::hideText();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dravik
