/*
 * Builds the read-only details form of a task. The constructor has TaskDetailsTexts turn the row
 * into display texts once, then places them in labels named by their control id, which is how
 * field() finds them again. The texts are not refreshed afterwards, so an open dialog keeps
 * showing the task as it was when opened.
 */
#include "tasklist/task_details_dlg.h"

#include "shell/dialog_buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Makes a value label and names it by its id. The parent owns it, and the caller still has to put
// it into a layout.
QLabel* valueField(int id, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::number(id));
    // Values read white on the grey form, as the labels do not.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    // Plain text keeps a name or owner that contains markup characters from being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Builds a captioned box with a start and an end row. The duration has no field of its own: it is
// part of the caption.
QGroupBox* datesBox(
    int id, const QString& caption, int startId, const QString& start, int endId, const QString& end, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::number(id));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Start:"), box), 0, 0);
    grid->addWidget(valueField(startId, start, box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End:"), box), 1, 0);
    grid->addWidget(valueField(endId, end, box), 1, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

const QColor CTaskDetailsDlg::kGrey = QColor(210, 210, 210);

CTaskDetailsDlg::CTaskDetailsDlg(const CTaskListItem& task, QWidget* parent)
    : QDialog(parent)
    , m_task(task)
{
    const TaskDetailsTexts t = TaskDetailsTexts::of(task);
    setObjectName(QStringLiteral("167"));
    setWindowTitle(t.caption);
    // Without auto-fill the window colour set below might not be painted by every style.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kGrey);
    setPalette(grey);

    // The name sits in a disabled line edit, not a label, so field() returns null for its id.
    auto* name = new QLineEdit(t.name, this);
    name->setObjectName(QStringLiteral("1130"));
    name->setEnabled(false);

    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    status->setObjectName(QStringLiteral("1109"));
    auto* statusGrid = new QGridLayout(status);
    statusGrid->addWidget(new QLabel(QStringLiteral("Owner:"), status), 0, 0);
    statusGrid->addWidget(valueField(1096, t.statusOwner, status), 0, 1);
    // The review line is kept but never shown: the review status changes nowhere in this program.
    QLabel* review = valueField(1097, t.reviewReviewer, status);
    // The label is in no layout, but it is a child of the status box and is destroyed with it.
    review->setVisible(false);
    review->setEnabled(false);
    statusGrid->setColumnStretch(1, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    grid->addWidget(name, 0, 1, 1, 3);
    grid->addWidget(status, 1, 0, 1, 4);
    // The form has four columns; the planned and actual boxes take two each and so stand side by
    // side.
    grid->addWidget(datesBox(1100, t.planDurationCaption, 1099, t.planStart, 1103, t.planEnd, this), 2, 0, 1, 2);
    grid->addWidget(datesBox(1101, t.actualDurationCaption, 1102, t.actualStart, 1104, t.actualEnd, this), 2, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Priority:"), this), 3, 0);
    grid->addWidget(valueField(1105, t.priority, this), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cost:"), this), 3, 2);
    grid->addWidget(valueField(1106, t.cost, this), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Predecessors: "), this), 4, 0);
    grid->addWidget(valueField(1107, t.predecessors, this), 4, 1, 1, 3);

    auto* buttons = new DialogButtons(this, { .cancel = {} });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// The search goes through nested children too, which is needed because the date and status labels
// live inside group boxes.
QLabel* CTaskDetailsDlg::field(int id) const
{
    return findChild<QLabel*>(QString::number(id));
}

// The task is taken by value because exec() runs its own event loop, during which the list may
// rebuild the row it came from.
void ShowTaskDetails(CTaskListItem task, QWidget* parent)
{
    CTaskDetailsDlg dialog(task, parent);
    dialog.exec();
}

} // namespace dravik
