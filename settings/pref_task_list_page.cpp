/*
 * Lets the user pick the task list's columns and font on the page's own copies. The constructor
 * makes one check box per row of kBoxes, set from the given options; the column buttons change
 * just these boxes, and the Font button just m_font. Nothing is stored here: the owner fetches
 * options() and font() and applies them.
 */
#include "settings/pref_task_list_page.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/help_topic.h"

namespace dravik {

namespace {

struct ColumnBox {
    int id;
    const char* text;
    ViewOptions::Column column;
    bool byDefault;
};

// Row order is the order in the grid, so moving a row moves its box. Ids have to be unique because
// m_boxes is keyed by them, and byDefault is the state the Default button gives the box.
constexpr ColumnBox kBoxes[] = {
    { 1055, "Task Owner", ViewOptions::Owner, true },
    { 1063, "Owner Status", ViewOptions::ReportStatus, true },
    { 1049, "Plan Duration", ViewOptions::PlanDuration, true },
    { 1053, "Actual Duration", ViewOptions::ActualDuration, false },
    { 1059, "Cost", ViewOptions::Cost, false },
    { 1043, "Plan Start date", ViewOptions::PlanStart, true },
    { 1050, "Actual Start date", ViewOptions::ActualStart, false },
    { 1046, "Plan End date", ViewOptions::PlanEnd, true },
    { 1051, "Actual End date", ViewOptions::ActualEnd, false },
    { 1061, "Priority", ViewOptions::Priority, false },
};

} // namespace

CPropPreftlist::CPropPreftlist(const ViewOptions& options, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_font(font)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Task List"));
    auto* group = new QGroupBox(QStringLiteral("Columns shown in the task list"), this);
    auto* grid = new QGridLayout(group);
    int i = 0;
    for (const ColumnBox& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(b.text), group);
        box->setObjectName(QString::number(b.id));
        box->setChecked(m_options[b.column]);
        // Fills five rows downwards before starting the next column: entry 7, "Plan End date",
        // lands in row 7 % 5 = 2, column 7 / 5 = 1.
        grid->addWidget(box, i % 5, i / 5);
        m_boxes.insert(b.id, box);
        ++i;
    }
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> commands[]
        = { { 1081, "Select All" }, { 1083, "Clear All" }, { 1082, "Default" }, { 1084, "Font..." } };
    // The last else takes any id not named before it, so a new command needs its own branch or its
    // button would open the font dialog.
    for (const auto& [id, text] : commands) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::number(id));
        buttons->addWidget(button);
        if (id == 1081)
            connect(button, &QPushButton::clicked, this, &CPropPreftlist::OnSelectAll);
        else if (id == 1083)
            connect(button, &QPushButton::clicked, this, &CPropPreftlist::onClearAll);
        else if (id == 1082)
            connect(button, &QPushButton::clicked, this, &CPropPreftlist::onDefault);
        else
            connect(button, &QPushButton::clicked, this, &CPropPreftlist::onFont);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

ViewOptions CPropPreftlist::options() const
{
    ViewOptions out = m_options;
    for (const ColumnBox& b : kBoxes)
        out[b.column] = m_boxes.value(b.id)->isChecked();
    return out;
}

void CPropPreftlist::OnSelectAll()
{
    for (QCheckBox* box : std::as_const(m_boxes))
        box->setChecked(true);
}

void CPropPreftlist::onClearAll()
{
    for (QCheckBox* box : std::as_const(m_boxes))
        box->setChecked(false);
}

void CPropPreftlist::onDefault()
{
    // Ticks the five default columns and unticks the other five, whatever options the page was
    // given.
    for (const ColumnBox& b : kBoxes)
        m_boxes.value(b.id)->setChecked(b.byDefault);
}

void CPropPreftlist::onFont()
{
    bool ok = false;
    // Starts from the last font chosen on this page; Cancel leaves ok false and m_font as it was.
    const QFont chosen = QFontDialog::getFont(&ok, m_font, this, QString(), QFontDialog::DontUseNativeDialog);
    if (ok)
        m_font = chosen;
}

} // namespace dravik
