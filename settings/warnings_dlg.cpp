/*
 * Shows the three task warnings as check boxes with day counts and sends them back to the server.
 * The constructor fills in defaults, so load must be called before the dialog is shown for the
 * server's values to appear. On "Set Warnings" the controls are gathered into one settings value,
 * checked for range and only then written. The check boxes decide which day fields can be edited.
 */
#include "settings/warnings_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/prompt.h"
#include "shell/dialog_buttons.h"

namespace dravik {

const QString CWarningsDlg::kCaption = QStringLiteral("Tembrel - Warning Messages");

namespace {

// Lays the first widgets side by side, with a stretch that keeps them to the left, and puts the
// second below them. The layouts make the widgets children of the box, whatever parent they were
// created with.
QGroupBox* group(QWidget* parent, const QString& title, const QList<QWidget*>& first, QWidget* second)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    for (QWidget* w : first)
        row->addWidget(w);
    row->addStretch(1);
    layout->addLayout(row);
    if (second)
        layout->addWidget(second);
    return box;
}

// The field has no validator, so any text can be typed; settings and rangeError deal with it
// later.
QLineEdit* daysEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setFixedWidth(70);
    return edit;
}

} // namespace

CWarningsDlg::CWarningsDlg(QWidget* parent)
    : QDialog(parent)
    , m_chk1(new QCheckBox(QStringLiteral("Send Warning in Advance of "), this))
    , m_chk2(new QCheckBox(QStringLiteral("Send Warning for highest priority tasks that"), this))
    , m_chk3(new QCheckBox(QStringLiteral("Send Warning when a task is not complete"), this))
    , m_edDays1(daysEdit(this, 1152))
    , m_edDays2(daysEdit(this, 1122))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(kCaption);
    m_chk1->setObjectName(QStringLiteral("1149"));
    m_chk2->setObjectName(QStringLiteral("1150"));
    m_chk3->setObjectName(QStringLiteral("1151"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        group(this, QStringLiteral("Warning 1"), { m_chk1, m_edDays1, new QLabel(QStringLiteral("day(s)"), this) },
            new QLabel(QStringLiteral("before planned end date for a task"), this)));
    auto* inactiveRow = new QWidget(this);
    auto* inactiveLayout = new QHBoxLayout(inactiveRow);
    inactiveLayout->setContentsMargins(0, 0, 0, 0);
    inactiveLayout->addWidget(new QLabel(QStringLiteral("are inactive for "), inactiveRow));
    inactiveLayout->addWidget(m_edDays2);
    inactiveLayout->addWidget(new QLabel(QStringLiteral("day(s)"), inactiveRow));
    inactiveLayout->addStretch(1);
    layout->addWidget(group(this, QStringLiteral("Warning 2"), { m_chk2 }, inactiveRow));
    layout->addWidget(group(
        this, QStringLiteral("Warning 3"), { m_chk3 }, new QLabel(QStringLiteral("on the planned end date"), this)));

    layout->addWidget(new DialogButtons(this,
        { .accept = QStringLiteral("Set Warnings"), .helpTopic = QStringLiteral("Set warnings"), .helpId = 1003 },
        [this] { OnOK(); }));

    connect(m_chk1, &QCheckBox::toggled, this, &CWarningsDlg::updateEdits);
    connect(m_chk2, &QCheckBox::toggled, this, &CWarningsDlg::updateEdits);
    setSettings(WarningSettings());
}

// The ids are the object names given in the constructor. Any other id gives null, so callers must
// check the result.
QCheckBox* CWarningsDlg::box(int id) const
{
    switch (id) {
    case 1149:
        return m_chk1;
    case 1150:
        return m_chk2;
    case 1151:
        return m_chk3;
    default:
        return nullptr;
    }
}

void CWarningsDlg::load()
{
    const auto read = WarningSettingsStore::read();
    setSettings(read.value_or(WarningSettings()));
    // The check boxes stay usable after a failed read: ticking one enables its day field again
    // through updateEdits.
    if (!read) {
        m_edDays1->setEnabled(false);
        m_edDays2->setEnabled(false);
    }
}

void CWarningsDlg::setSettings(const WarningSettings& s)
{
    m_chk1->setChecked(s.beforeEnd);
    m_edDays1->setText(QString::number(s.daysBeforeEnd));
    m_chk2->setChecked(s.inactive);
    m_edDays2->setText(QString::number(s.inactiveDays));
    m_chk3->setChecked(s.notComplete);
    // Needed even though toggled is connected: the signal comes only when a box changes, so
    // setting an unticked box to off would leave its field enabled.
    updateEdits();
}

WarningSettings CWarningsDlg::settings() const
{
    WarningSettings s;
    s.beforeEnd = m_chk1->isChecked();
    // toInt gives 0 for empty, non-numeric or overflowing text. rangeError refuses that 0 when the
    // warning is on; when it is off, toRecord sends 1 instead.
    s.daysBeforeEnd = m_edDays1->text().trimmed().toInt();
    s.inactive = m_chk2->isChecked();
    s.inactiveDays = m_edDays2->text().trimmed().toInt();
    s.notComplete = m_chk3->isChecked();
    return s;
}

void CWarningsDlg::updateEdits()
{
    m_edDays1->setEnabled(m_chk1->isChecked());
    m_edDays2->setEnabled(m_chk2->isChecked());
}

void CWarningsDlg::OnOK()
{
    const WarningSettings s = settings();
    if (const auto error = s.rangeError()) {
        // The focus test repeats rangeError's order, so the cursor lands in the field the message
        // is about. With both warnings on and counts of 0 and 100000, the message names 999999 and
        // the first field gets the focus.
        showMessage(*error, PromptIcon::Warning);
        (s.beforeEnd && (s.daysBeforeEnd < 1 || s.daysBeforeEnd > WarningSettings::kMaxDaysBeforeEnd) ? m_edDays1
                                                                                                      : m_edDays2)
            ->setFocus();
        return;
    }
    // Any failed write closes the dialog as rejected, and the typed values go with it; only a
    // range error keeps it open.
    if (WarningSettingsStore::write(s) == WarningSettingsStore::Outcome::Set)
        accept();
    else
        reject();
}

} // namespace dravik
