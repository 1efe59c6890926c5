/*
 * Lays out one task's details as read-only fields in a grid of groups with a button row below.
 * Each field is made by the helper field, which stores the control id as the object name;
 * fieldText finds the field again by that name. An id must therefore be used for only one field in
 * the dialog.
 */
#include "gantt/gantt_details_dlg.h"

#include "shell/dialog_buttons.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Single-line texts become a QLineEdit, longer ones a QPlainTextEdit of fixed height that scrolls
// when its text does not fit. The parent given here owns the widget.
QWidget* field(int id, const QString& text, bool multiLine, QWidget* parent)
{
    QWidget* field;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(true);
        edit->setFixedHeight(44);
        field = edit;
    } else {
        auto* edit = new QLineEdit(text, parent);
        edit->setReadOnly(true);
        // A line edit starts with its cursor at the end, which would show the tail of a text too
        // long for it; position 0 shows the beginning.
        edit->setCursorPosition(0);
        // A long date ("Wednesday, 16 December 2026") shows whole.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(text) + 12);
        field = edit;
    }
    // The only link between a field and its id; without it fieldText finds nothing.
    field->setObjectName(QString::number(id));
    // Nothing here is filled in: the dialog opens on its OK button, and a click still selects a text to copy.
    field->setFocusPolicy(Qt::ClickFocus);
    // Read-only fields keep the look of ordinary white fields.
    QPalette pal = field->palette();
    // Only the Base role, the background behind the text, is changed; the rest of the palette
    // stays as inherited.
    pal.setColor(QPalette::Base, Qt::white);
    field->setPalette(pal);
    return field;
}

} // namespace

CGanttTaskDetailsDlg::CGanttTaskDetailsDlg(const gantt::GanttTaskDetails& d, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Task Details"));
    setObjectName(QStringLiteral("293"));

    auto* outer = new QGroupBox(QStringLiteral("Task Details"), this);
    // Created without a parent because the outer group can have only one top-level layout, the
    // grid below; addLayout makes this form part of it.
    auto* identity = new QFormLayout;
    identity->addRow(QStringLiteral("ID: "), field(1145, d.id, false, outer));
    identity->addRow(QStringLiteral("Name: "), field(1004, d.name, true, outer));
    identity->addRow(QStringLiteral("Status:"), field(1207, d.status, false, outer));
    identity->addRow(QStringLiteral("Owner:"), field(1154, d.owner, false, outer));

    auto* schedule = new QGroupBox(QStringLiteral("Task Schedule"), outer);
    auto* scheduleForm = new QFormLayout(schedule);
    scheduleForm->addRow(QStringLiteral("Start Date:"), field(1149, d.start, false, schedule));
    scheduleForm->addRow(QStringLiteral("End Date:"), field(1150, d.end, false, schedule));
    scheduleForm->addRow(QStringLiteral("Duration:"), field(1009, d.duration, false, schedule));
    scheduleForm->addRow(QStringLiteral("Slack:"), field(1151, d.slack, false, schedule));
    scheduleForm->addRow(QStringLiteral("Cost:"), field(1040, d.cost, false, schedule));

    auto* preds = new QGroupBox(QStringLiteral("Predecessor Details"), outer);
    (new QVBoxLayout(preds))->addWidget(field(1152, d.predecessors, true, preds));
    auto* resources = new QGroupBox(QStringLiteral("Resource Details"), outer);
    (new QVBoxLayout(resources))->addWidget(field(1153, d.resources, true, resources));

    auto* grid = new QGridLayout(outer);
    grid->addLayout(identity, 0, 0);
    grid->addWidget(schedule, 0, 1);
    grid->addWidget(preds, 1, 0);
    grid->addWidget(resources, 1, 1);
    // Row 2, one row high and two columns wide, so the progress text runs under both columns.
    grid->addWidget(field(1219, d.progress, true, outer), 2, 0, 1, 2);

    auto* buttons = new DialogButtons(this, { .cancel = {} });
    buttons->setCenterButtons(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outer);
    layout->addWidget(buttons);
}

QString CGanttTaskDetailsDlg::fieldText(int controlId) const
{
    const QString name = QString::number(controlId);
    // The search goes through all levels of children, so fields inside the nested groups are found
    // as well. An empty result does not prove an unknown id, since a known field may have no text.
    if (auto* line = findChild<QLineEdit*>(name))
        return line->text();
    if (auto* text = findChild<QPlainTextEdit*>(name))
        return text->toPlainText();
    return QString();
}

} // namespace dravik
