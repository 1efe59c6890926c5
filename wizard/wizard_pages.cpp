/*
 * Builds the five pages of the new-project wizard and answers the host for each: what to load,
 * whether Next may go on, which texts to check and how to save. The information page settles the
 * project id that the other pages' saves ask it for, so its save has to come first. The tasks page
 * takes its start date from the schedule, and the risks page gathers the figures of the
 * information, schedule and resources pages into one record. Saved state is kept in each page, so
 * that a repeated Finish does not send finished work twice. The pages hold references to one
 * another and must live equally long.
 */
#include "wizard/wizard_pages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>
#include <utility>

#include "core/text/date_helpers.h"
#include "core/text/project_info_text.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "shell/wait_cursor.h"
#include "wizard/project_id_rules.h"
#include "wizard/ui_config_file.h"

namespace dravik::wizard {

namespace {

// The height follows the font: with a line spacing of 16 pixels, two lines give 16 * 2 + 10 = 42.
QPlainTextEdit* multiLine(QWidget* parent, int lines = 2)
{
    auto* edit = new QPlainTextEdit(parent);
    // Tab moves on to the next field, as in the single-line fields, instead of being typed into
    // the text.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * lines + 10);
    return edit;
}

// The headings have to be set before the widths, because sectionSizeHint measures them. A designed
// width of 70 becomes 70 * 3 / 2 = 105 pixels, unless the heading needs more.
QTreeWidget* reportList(QWidget* parent, const QList<std::pair<const char*, int>>& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList headings;
    for (const auto& c : columns)
        headings << QString::fromLatin1(c.first);
    list->setHeaderLabels(headings);
    // The designed width, or the heading's whole width where that is more.
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, qMax(columns[i].second * 3 / 2, list->header()->sectionSizeHint(i)));
    return list;
}

// Both template boxes show this entry first and recognise it by its text, so the filling and the
// tests must use this one constant.
const QString kNone = QStringLiteral("-- None --");

} // namespace

// ---- shared page frame ----

CNewProjectPage::CNewProjectPage(int dialogId, const QString& title, bool finishEnabled)
    : CWizardPage(dialogId)
    , m_title(title)
    , m_finishEnabled(finishEnabled)
    , m_body(new QWidget(this))
{
    auto* strip = new QLabel(this);
    strip->setFixedWidth(90);
    strip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f3f7a, "
                                        "stop:1 #6f9fd8);"));
    // This uses up the page's own layout; derived pages lay out their controls on body() instead.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(strip);
    layout->addWidget(m_body, 1);
}

// The risks page passes true for Finish and the other four pass false, so going back from the
// risks page turns the button off again. A page without a host skips all this.
void CNewProjectPage::OnSetActive()
{
    if (host()) {
        host()->EnableFinish(m_finishEnabled);
        host()->SetTitle(m_title);
    }
}

// Leaving is not refused here. The information page refuses in OnWizardNext instead, so a wrong id
// holds up Next but not Back.
bool CNewProjectPage::OnKillActive()
{
    if (host())
        host()->SetTitle(m_title);
    return true;
}

// The page must show before the field gets the focus: showing a page makes the host focus its
// first field, which would undo an earlier setFocus. When the host can't show the page, the focus
// stays where it is.
void CNewProjectPage::goToField(QWidget* field)
{
    if (host() && !host()->showPage(this))
        return;
    field->setFocus(Qt::OtherFocusReason);
}

// The row is an index into the page's own data, which works because each page keeps its list view
// in the same order as that data. A row that doesn't exist is ignored.
void CNewProjectPage::goToRow(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item)
        return;
    list->setCurrentItem(item);
    list->scrollToItem(item);
    goToField(list);
}

// ---- information ----

CProjectInfoPage::CProjectInfoPage(Session& session)
    : CNewProjectPage(320, QStringLiteral("Add New Project Wizard - Project Information"), false)
    , m_session(session)
    , m_id(new QLineEdit(body()))
    , m_type(new QComboBox(body()))
    , m_name(new QLineEdit(body()))
    , m_scope(multiLine(body()))
    , m_purpose(multiLine(body()))
    , m_contract(new QLineEdit(body()))
    , m_customer(multiLine(body()))
    , m_other(multiLine(body()))
    , m_premise(multiLine(body()))
{
    // Letters and digits only, typed or pasted; the keypad and the arrows work as anywhere.
    m_id->setValidator(new QRegularExpressionValidator(QRegularExpression(projectIdPattern()), m_id));
    m_id->setMaxLength(kMaxProjectIdLength);
    // The listed types are only suggestions: another one can be typed, and Enter then puts it into
    // the list in alphabetical order.
    m_type->setEditable(true);
    m_type->setInsertPolicy(QComboBox::InsertAlphabetically);
    auto* details = new QGroupBox(QStringLiteral("Project Details"), body());
    auto* df = new QFormLayout(details);
    df->addRow(QStringLiteral("ID"), m_id);
    df->addRow(QStringLiteral("Type"), m_type);
    df->addRow(QStringLiteral("Name"), m_name);
    df->addRow(QStringLiteral("Scope"), m_scope);
    df->addRow(QStringLiteral("Purpose"), m_purpose);
    auto* contract = new QGroupBox(QStringLiteral("Contract Details"), body());
    auto* cf = new QFormLayout(contract);
    cf->addRow(QStringLiteral("Contract Number"), m_contract);
    cf->addRow(QStringLiteral("Customer Details"), m_customer);
    auto* other = new QGroupBox(QStringLiteral("Other Details"), body());
    auto* of = new QFormLayout(other);
    of->addRow(QStringLiteral("Other Details"), m_other);
    of->addRow(QStringLiteral("Premise"), m_premise);
    auto* right = new QVBoxLayout;
    right->addWidget(contract);
    right->addWidget(other);
    auto* layout = new QHBoxLayout(body());
    layout->addWidget(details, 1);
    layout->addLayout(right, 1);
}

// Collects the ids already taken, for the checks in OnWizardNext and onWizardCheck; ids starting
// with '*' are left out. If the server call fails the list stays empty and the page opens all the
// same.
bool CProjectInfoPage::OnCreatePage()
{
    QList<ProjectDetailsRecord> projects;
    int count = 0;
    if (CServerCall().ListProjects(projects, count))
        for (const ProjectDetailsRecord& p : projects)
            if (!p.projectId.startsWith(QLatin1Char('*')))
                m_existing << p.projectId;
    m_type->addItems({ QStringLiteral("Hardware"), QStringLiteral("Others"), QStringLiteral("Software") });
    // Filling an empty box selects its first entry, so the selection is taken away afterwards;
    // otherwise every project would start out as "Hardware".
    m_type->setCurrentIndex(-1);
    return true;
}

// The result is false in all cases, so that a check can tell the user and refuse in one statement.
bool CProjectInfoPage::refuse(const QString& message)
{
    showMessage(message, PromptIcon::Information);
    m_id->setFocus();
    return false;
}

// The id is checked first, then the texts as a whole. The comma expression shows the message,
// drops the false from refuse and returns -1, which keeps the page; 0 lets the host go on to the
// neighbour.
int CProjectInfoPage::OnWizardNext()
{
    const QString problem = projectIdProblem(m_id->text(), m_existing);
    if (!problem.isEmpty())
        return refuse(problem), -1;
    // The project-information text can't carry its own tags; the page keeps what was typed.
    if (const auto fault = ProjectInfoText::fault(info())) {
        showMessage(fault->message(), PromptIcon::Information);
        return -1;
    }
    return 0;
}

// A project that an earlier Finish created is not checked again, because its id is settled. The
// page's texts are not added to the check here: the risks page adds them with the full project
// record and comes back through goToInfoField.
bool CProjectInfoPage::onWizardCheck(CodePageCheck&)
{
    if (m_save.created())
        return true;
    if (const QString problem = projectIdProblem(m_id->text(), m_existing, true); !problem.isEmpty())
        return refuse(problem);
    return true;
}

// The id is normalised and written back to the field, so the user sees the form that is sent. This
// is repeated as long as no project exists; after that a further Finish keeps the id, since the
// saves of the other pages must reach the same project.
bool CProjectInfoPage::OnWizardFinish()
{
    WaitCursor wait;
    if (!m_save.created()) {
        m_projectId = normalizedProjectId(m_id->text());
        m_id->setText(m_projectId);
    }
    const bool done = m_save.run(m_projectId, m_session.appDir + uiConfigFileName(), m_session);
    // Once the project exists its id is settled: everything still to be sent goes to it.
    m_id->setReadOnly(m_save.created());
    return done;
}

// An empty text from the save must become an empty list, not a list with one empty entry, which
// would be told to the user as a blank line.
QStringList CProjectInfoPage::storedOnServer() const
{
    const QString stored = m_save.stored(m_projectId);
    return stored.isEmpty() ? QStringList() : QStringList{ stored };
}

// A fresh save object forgets the creation, and the cleared id makes info() read the field again.
// The field is opened for typing because the id is no longer settled.
void CProjectInfoPage::onWizardReset()
{
    m_save = ProjectCreationSave();
    m_projectId.clear();
    m_id->setReadOnly(false);
}

// The id comes from the field until a Finish has set m_projectId, and from there afterwards, until
// onWizardReset clears it. Team figures and dates are not filled in here; the risks page adds them
// to its copy.
CProjectInfo CProjectInfoPage::info() const
{
    CProjectInfo i;
    i.id = m_projectId.isEmpty() ? normalizedProjectId(m_id->text()) : m_projectId;
    i.name = m_name->text();
    i.type = m_type->currentText();
    i.scope = m_scope->toPlainText();
    i.purpose = m_purpose->toPlainText();
    i.assumptions = m_premise->toPlainText();
    i.otherInfo = m_other->toPlainText();
    i.contract = m_contract->text();
    i.customer = m_customer->toPlainText();
    return i;
}

// Turns a member of the project record into the field where it is typed, so that a text the check
// objects to can be found. A member without an entry in the table does nothing, so a new checked
// text needs a row here.
void CProjectInfoPage::goToInfoField(QString CProjectInfo::*field)
{
    const std::pair<QString CProjectInfo::*, QWidget*> fields[]
        = { { &CProjectInfo::id, m_id }, { &CProjectInfo::name, m_name }, { &CProjectInfo::type, m_type },
              { &CProjectInfo::scope, m_scope }, { &CProjectInfo::purpose, m_purpose },
              { &CProjectInfo::assumptions, m_premise }, { &CProjectInfo::otherInfo, m_other },
              { &CProjectInfo::contract, m_contract }, { &CProjectInfo::customer, m_customer } };
    for (const auto& [member, widget] : fields)
        if (member == field) {
            goToField(widget);
            return;
        }
}

// ---- schedule ----

CProjectSchedulePage::CProjectSchedulePage(const CProjectInfoPage& info, const Session& session)
    : CNewProjectPage(322, QStringLiteral("Add New Project Wizard - Project Schedule"), false)
    , m_info(info)
    , m_session(session)
    , m_startEdit(new QDateEdit(body()))
    , m_endEdit(new QDateEdit(body()))
    , m_durationBox(new QLabel(body()))
    , m_calendars(new QComboBox(body()))
    , m_holidays(new QListWidget(body()))
{
    for (QDateEdit* e : { m_startEdit, m_endEdit }) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
    }
    auto* dates = new QGroupBox(QStringLiteral("Project Dates"), body());
    auto* df = new QFormLayout(dates);
    df->addRow(QStringLiteral("Start Date"), m_startEdit);
    df->addRow(QStringLiteral("End Date"), m_endEdit);
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(m_durationBox);
    durationRow->addWidget(new QLabel(QStringLiteral("Days"), body()));
    durationRow->addStretch();
    df->addRow(QStringLiteral("Duration"), durationRow);
    auto* calendar = new QGroupBox(QStringLiteral("Project Calendar"), body());
    auto* cl = new QFormLayout(calendar);
    cl->addRow(QStringLiteral("Choose a Calendar"), m_calendars);
    cl->addRow(QStringLiteral("Current Holidays"), m_holidays);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(dates);
    layout->addWidget(calendar, 1);
    connect(m_startEdit, &QDateEdit::dateChanged, this, &CProjectSchedulePage::setStart);
    connect(m_endEdit, &QDateEdit::dateChanged, this, &CProjectSchedulePage::setEnd);
    connect(m_calendars, &QComboBox::currentIndexChanged, this, &CProjectSchedulePage::onCalendarChanged);
}

// Templates that can't be read are reported, but the page still opens with the rest, or with the
// "none" entry alone.
bool CProjectSchedulePage::OnCreatePage()
{
    m_calendars->clear();
    m_calendars->addItem(kNone);
    QString refusal;
    m_entries = readCalendarTemplates(m_session.appDir, &refusal);
    if (!refusal.isEmpty())
        showMessage(refusal, PromptIcon::Information);
    QStringList names;
    for (const CalendarTemplate& t : m_entries)
        names << t.name;
    // Only the names are sorted; m_entries keeps its own order. A position in the box therefore
    // says nothing about m_entries, and templates are looked up by name.
    names.sort();
    m_calendars->addItems(names);
    m_calendars->setCurrentIndex(0);
    // Both ends take the same moment. Later edits change only the date part, so comparing the two
    // comes down to comparing dates.
    m_start = m_end = QDateTime::currentDateTime();
    m_duration = 1;
    showSchedule();
    return true;
}

// Keeps the start from passing the end: the end is pulled along when needed. From 3 to 10 March
// the duration is 7; moving the start to 12 March moves the end to 12 March too.
void CProjectSchedulePage::setStart(const QDate& date)
{
    if (date == m_start.date())
        return;
    m_start.setDate(date);
    if (m_start > m_end) {
        m_end = m_start;
        m_duration = 1;
    } else {
        m_duration = int(m_start.date().daysTo(m_end.date()));
    }
    showSchedule();
}

// The mirror of setStart: with a start of 10 March, an end of 4 March pulls the start back to 4
// March.
void CProjectSchedulePage::setEnd(const QDate& date)
{
    if (date == m_end.date())
        return;
    m_end.setDate(date);
    if (m_start > m_end) {
        m_start = m_end;
        m_duration = 1;
    } else {
        m_duration = int(m_start.date().daysTo(m_end.date()));
    }
    showSchedule();
}

// Writes the dates back into both editors, as a change to one may have moved the other. The
// blockers keep these writes from arriving at setStart and setEnd as if the user had made them;
// they last until the method returns.
void CProjectSchedulePage::showSchedule()
{
    const QSignalBlocker a(m_startEdit);
    const QSignalBlocker b(m_endEdit);
    m_startEdit->setDate(m_start.date());
    m_endEdit->setDate(m_end.date());
    m_durationBox->setText(QString::number(m_duration));
}

void CProjectSchedulePage::onCalendarChanged()
{
    const int index = m_calendars->currentIndex();
    // The box has no current entry while OnCreatePage empties it, and there is nothing to preview
    // then.
    if (index < 0)
        return;
    // Cleared before the test for "none", so that choosing it also removes the holidays of the
    // calendar shown before.
    m_holidays->clear();
    if (m_calendars->currentText() == kNone)
        return;
    if (const CalendarTemplate* t = findCalendarTemplate(m_entries, m_calendars->currentText()))
        m_holidays->addItems(holidayPreview(t->text));
}

// Null means that the project gets no calendar; the check, the save and storedOnServer all take it
// as nothing to do.
const CalendarTemplate* CProjectSchedulePage::chosen() const
{
    if (m_calendars->currentIndex() < 0 || m_calendars->currentText() == kNone)
        return nullptr;
    return findCalendarTemplate(m_entries, m_calendars->currentText());
}

// A calendar already on the server is not sent again, so its texts need no second check. The
// callback leads the user to the calendar box, the only place where that text can be changed for
// another.
bool CProjectSchedulePage::onWizardCheck(CodePageCheck& check)
{
    if (const CalendarTemplate* t = chosen(); t && !m_saved)
        addCalendarTexts(check, t->text, [this] { goToField(m_calendars); });
    return true;
}

QStringList CProjectSchedulePage::storedOnServer() const
{
    if (!m_saved || !chosen())
        return {};
    return { QStringLiteral("its calendar") };
}

bool CProjectSchedulePage::OnWizardFinish()
{
    const CalendarTemplate* t = chosen();
    // Without a calendar the page succeeds but m_saved stays false, so a calendar chosen before a
    // repeated Finish is still sent.
    if (m_saved || !t)
        return true;
    // The project id is asked for only now, because it isn't settled until the information page's
    // save has run.
    if (!saveCalendar(m_info.projectId(), t->text, m_session))
        return false;
    m_saved = true;
    return true;
}

// ---- resources ----

CProjectResourcesPage::CProjectResourcesPage(
    const CProjectInfoPage& info, const WizardDialogs& dialogs, const Session& session)
    : CNewProjectPage(323, QStringLiteral("Add New Project Wizard - Project Resources"), false)
    , m_info(info)
    , m_dialogs(dialogs)
    , m_session(session)
    , m_list(reportList(body(),
          { { "Resource ID", 70 }, { "Resource Name", 70 }, { "Type", 80 }, { "Availability", 40 }, { "Cost", 50 },
              { "Mail Address", 100 } }))
    , m_max(new QSpinBox(body()))
    , m_min(new QSpinBox(body()))
    , m_months(new QSpinBox(body()))
    , m_budget(new QDoubleSpinBox(body()))
{
    for (QSpinBox* box : { m_max, m_min, m_months }) {
        // A spin box stops at 99 unless told otherwise, so the range must be set before any larger
        // value is put in.
        box->setRange(0, 99999999);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // Typed in the user's own way of writing numbers; stored with three decimals, single precision,
    // so the box takes no sign and nothing beyond what that holds.
    m_budget->setDecimals(3);
    m_budget->setRange(0.0, double(std::numeric_limits<float>::max()));
    m_budget->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A spin box asks for a width that fits the longest number in its range. This range ends near
    // 3.4e38, so the width is held to twice that of a team box.
    m_budget->setMaximumWidth(m_max->sizeHint().width() * 2);
    auto* summary = new QGroupBox(QStringLiteral("Team Summary"), body());
    auto* sf = new QFormLayout(summary);
    sf->addRow(QStringLiteral("Maximum Team Size"), m_max);
    sf->addRow(QStringLiteral("Minimum Team Size"), m_min);
    sf->addRow(QStringLiteral("Initial assessment of person month"), m_months);
    sf->addRow(QStringLiteral("Initial budget estimation"), m_budget);
    auto* details = new QGroupBox(QStringLiteral("Resource Details"), body());
    auto* dl = new QVBoxLayout(details);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add\nManager"), details);
    auto* remove = new QPushButton(QStringLiteral("Remove"), details);
    // Without a dialog to ask for a manager, the button is disabled; the click handler tests for
    // it again before calling.
    add->setEnabled(static_cast<bool>(m_dialogs.newManager));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    dl->addLayout(buttons);
    dl->addWidget(m_list);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(summary);
    layout->addWidget(details, 1);
    connect(add, &QPushButton::clicked, this, [this] {
        if (!m_dialogs.newManager)
            return;
        // An empty result adds nothing, and addManager has the last word on duplicates.
        if (auto m = m_dialogs.newManager(this))
            addManager(*m);
    });
    connect(remove, &QPushButton::clicked, this, &CProjectResourcesPage::removeSelected);
}

// User ids that differ only in case count as the same, so "Abc" is refused when "abc" is listed.
// The entry and its row are appended together, which keeps index and row equal for removeSelected
// and goToRow. A cost of 12.5 shows as "12.500 /d".
bool CProjectResourcesPage::addManager(const NewManager& m)
{
    for (const NewManager& listed : m_managers)
        if (listed.userId.compare(m.userId, Qt::CaseInsensitive) == 0) {
            showMessage(
                QStringLiteral("An user with the same name has already been added by you"), PromptIcon::Information);
            return false;
        }
    m_managers.append(m);
    new QTreeWidgetItem(m_list,
        { m.userId, m.name, QStringLiteral("Project Manager"), QStringLiteral("1 u/d"),
            QString::asprintf("%.3f /d", m.costPerDay), m.eMail });
    return true;
}

void CProjectResourcesPage::removeSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected, so both are asked: only a row the user sees
    // marked is removed.
    if (!item || !item->isSelected())
        return;
    // The row number has to be read while the item still exists; deleting the item then takes it
    // out of the list view.
    m_managers.removeAt(m_list->indexOfTopLevelItem(item));
    delete item;
}

int CProjectResourcesPage::maxTeam() const
{
    return m_max->value();
}
int CProjectResourcesPage::minTeam() const
{
    return m_min->value();
}
int CProjectResourcesPage::personMonths() const
{
    return m_months->value();
}
// Rounds to single precision, so callers get the value that can be stored: 16777217 comes back as
// 16777216.
double CProjectResourcesPage::budget() const
{
    return double(float(m_budget->value()));
}

// The boxes hold values to their ranges, so a team size of -5 ends up as 0.
void CProjectResourcesPage::setTeamSummary(int maxTeam, int minTeam, int personMonths, double budget)
{
    m_max->setValue(maxTeam);
    m_min->setValue(minTeam);
    m_months->setValue(personMonths);
    m_budget->setValue(budget);
}

bool CProjectResourcesPage::onWizardCheck(CodePageCheck& check)
{
    ManagersSave::addTexts(check, m_managers, [this](int row) { goToRow(m_list, row); });
    return true;
}

// Goes by the accounts accepted so far and not by whether the whole page is saved, so a save that
// stopped part-way is still reported.
QStringList CProjectResourcesPage::storedOnServer() const
{
    if (m_save.accepted().isEmpty())
        return {};
    return { QStringLiteral("the project managers' accounts %1").arg(m_save.accepted().join(QStringLiteral(", "))) };
}

bool CProjectResourcesPage::OnWizardFinish()
{
    return m_save.run(m_info.projectId(), m_managers, m_session);
}

// ---- tasks ----

CProjectTasksPage::CProjectTasksPage(
    const CProjectInfoPage& info, const CProjectSchedulePage& schedule, const Session& session)
    : CNewProjectPage(324, QStringLiteral("Add New Project Wizard - Project Tasks"), false)
    , m_info(info)
    , m_schedule(schedule)
    , m_session(session)
    , m_templates(new QComboBox(body()))
    , m_list(reportList(body(),
          { { "Task ID", 50 }, { "Task Name", 100 }, { "Status", 70 }, { "Duration (Days)", 30 }, { "Start Date", 70 },
              { "End Date", 70 }, { "Predecessor", 50 }, { "Owner", 50 }, { "Resources", 50 }, { "Cost", 50 } }))
    , m_count(new QLabel(QStringLiteral("0"), body()))
{
    auto* details = new QGroupBox(QStringLiteral("Task Details"), body());
    auto* df = new QFormLayout(details);
    df->addRow(QStringLiteral("Project Task Templates"), m_templates);
    auto* tasks = new QGroupBox(QStringLiteral("Task List"), body());
    auto* tl = new QVBoxLayout(tasks);
    tl->addWidget(m_list);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Number of Tasks"), tasks));
    countRow->addWidget(m_count);
    countRow->addStretch();
    tl->addLayout(countRow);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(details);
    layout->addWidget(tasks, 1);
    connect(m_templates, &QComboBox::currentIndexChanged, this, &CProjectTasksPage::onTemplateChanged);
}

bool CProjectTasksPage::OnCreatePage()
{
    // The signal is held back while the box is filled, so no preview is built for entries the user
    // didn't choose; the page starts on "none" with an empty list.
    const QSignalBlocker block(m_templates);
    m_templates->addItem(kNone);
    QStringList refused;
    m_texts = readTaskTemplates(m_session.appDir, &refused);
    for (const QString& message : refused)
        showMessage(message, PromptIcon::Warning);
    QStringList titles;
    for (const TaskTemplate& t : m_texts)
        titles << t.title;
    titles.sort();
    m_templates->addItems(titles);
    m_templates->setCurrentIndex(0);
    return true;
}

// Rebuilds m_rows, which is what the check and the save use; the list view only mirrors it row by
// row. The dates are counted from the schedule's start at the time of the choice. With two
// templates of the same title, the first one read is taken.
void CProjectTasksPage::onTemplateChanged()
{
    if (m_templates->currentIndex() < 0)
        return;
    m_list->clear();
    m_rows.clear();
    if (m_templates->currentText() != kNone)
        for (const TaskTemplate& t : m_texts)
            if (t.title == m_templates->currentText()) {
                m_rows = previewRows(parseTemplateTasks(t.text), m_schedule.start());
                break;
            }
    // Six of the ten columns are filled; Predecessor, Owner, Resources and Cost stay empty in the
    // preview.
    for (const TaskPreviewRow& r : m_rows)
        new QTreeWidgetItem(
            m_list, { r.id, r.name, r.status, r.duration, FormatDate(r.start, 1), FormatDate(r.end, 1) });
    m_count->setText(QString::number(m_rows.size()));
}

bool CProjectTasksPage::onWizardCheck(CodePageCheck& check)
{
    if (!m_saved)
        addTaskTemplateTexts(check, m_rows, [this](int row) { goToRow(m_list, row); });
    return true;
}

QStringList CProjectTasksPage::storedOnServer() const
{
    // m_saved also becomes true when no template was chosen, so the rows are tested as well;
    // otherwise the user would be told of 0 tasks.
    if (!m_saved || m_rows.isEmpty())
        return {};
    return { QStringLiteral("the template's %1 tasks").arg(m_rows.size()) };
}

bool CProjectTasksPage::OnWizardFinish()
{
    // After a failure m_saved stays false and the next Finish tries again; once it is true, the
    // call is skipped and the page passes at once.
    if (!m_saved && !saveTaskTemplate(m_info.projectId(), m_rows, QDateTime::currentDateTime()))
        return false;
    m_saved = true;
    return true;
}

// ---- risks ----

CWizardRisksPage::CWizardRisksPage(CProjectInfoPage& info, const CProjectSchedulePage& schedule,
    const CProjectResourcesPage& resources, const WizardDialogs& dialogs, const Session& session)
    : CNewProjectPage(325, QStringLiteral("Add New Project Wizard - Project Risks"), true)
    , m_info(info)
    , m_schedule(schedule)
    , m_resources(resources)
    , m_dialogs(dialogs)
    , m_session(session)
    , m_list(reportList(body(),
          { { "ID", 50 }, { "Name", 100 }, { "Type", 50 }, { "Probability", 50 }, { "Impact", 50 },
              { "Contigency plan", 150 } }))
{
    auto* group = new QGroupBox(QStringLiteral("Risk Details"), body());
    auto* gl = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add New Risk"), group);
    auto* remove = new QPushButton(QStringLiteral("Remove Risk"), group);
    auto* import = new QPushButton(QStringLiteral("Import Risk"), group);
    add->setEnabled(static_cast<bool>(m_dialogs.addRisk));
    import->setEnabled(static_cast<bool>(m_dialogs.importRisks));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(import);
    gl->addLayout(buttons);
    gl->addWidget(m_list);
    auto* layout = new QVBoxLayout(body());
    layout->addWidget(group);
    // The dialog is given the number that addRisk will assign: with two risks listed it gets 3.
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_dialogs.addRisk)
            if (auto risk = m_dialogs.addRisk(this, int(m_risks.size()) + 1))
                addRisk(*risk);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = m_list->currentItem(); item && item->isSelected())
            removeRisk(m_list->indexOfTopLevelItem(item));
    });
    connect(import, &QPushButton::clicked, this, [this] {
        if (m_dialogs.importRisks)
            for (const CRiskRecord& risk : m_dialogs.importRisks(this))
                addRisk(risk);
    });
}

// The id a risk arrives with, from the dialog or an import, is replaced by its place in the list.
// That keeps ids unique and running from 1 without gaps.
void CWizardRisksPage::addRisk(CRiskRecord risk)
{
    risk.id = int(m_risks.size()) + 1;
    m_risks.append(risk);
    new QTreeWidgetItem(m_list,
        { QString::number(risk.id), risk.name, risk.type, risk.probability, risk.impact, risk.contingencyPlan });
}

void CWizardRisksPage::removeRisk(int row)
{
    if (row < 0 || row >= m_risks.size())
        return;
    m_risks.removeAt(row);
    // Taking the item out of the view hands it to the caller, so it must be deleted here.
    delete m_list->takeTopLevelItem(row);
    renumber();
}

// Restores the rule that a risk's id is its row plus 1, in the data and in the first column. After
// the second of three risks is removed, ids 1 and 3 become 1 and 2.
void CWizardRisksPage::renumber()
{
    for (int r = 0; r < m_risks.size(); ++r) {
        m_risks[r].id = r + 1;
        m_list->topLevelItem(r)->setText(0, QString::number(r + 1));
    }
}

bool CWizardRisksPage::OnQueryCancel()
{
    m_risks.clear();
    return true;
}

// Completes the information page's record with the team figures and the dates. It is built anew on
// each call, so the check and the save both see what the pages hold at that moment.
CProjectInfo CWizardRisksPage::info() const
{
    CProjectInfo info = m_info.info();
    info.maxTeamSize = m_resources.maxTeam();
    info.minTeamSize = m_resources.minTeam();
    info.personMonths = m_resources.personMonths();
    info.budget = m_resources.budget();
    info.start = m_schedule.start();
    info.end = m_schedule.end();
    return info;
}

// Covers the risks and the project's own texts in one go. A risk leads back to its row here, a
// project text to its field on the information page, which is why this page needs a non-const
// reference to that page.
bool CWizardRisksPage::onWizardCheck(CodePageCheck& check)
{
    return m_save.check(
        check, m_risks, info(), [this](int row) { goToRow(m_list, row); },
        [this](QString CProjectInfo::*field) { m_info.goToInfoField(field); });
}

QStringList CWizardRisksPage::storedOnServer() const
{
    if (!m_save.risksWritten() || m_risks.isEmpty())
        return {};
    return { QStringLiteral("its risk database") };
}

bool CWizardRisksPage::OnWizardFinish()
{
    return m_save.run(m_info.projectId(), m_risks, info(), m_session);
}

} // namespace dravik::wizard
