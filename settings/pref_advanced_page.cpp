/*
 * Shows and stores two preferences: the resource overload limit, which lives in the session and
 * the settings, and the default-predecessor switch, which lives in the settings alone. The
 * constructor fills the controls, and edits stay in them until store() writes them out. store()
 * doesn't check the limit itself, so OnKillActive() has to have accepted it first.
 */
#include "settings/pref_advanced_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "core/prompt.h"
#include "core/session.h"
#include "settings/advanced_settings.h"

namespace dravik {

const QString CPropPrefaList::kLimitTooLow = QStringLiteral("The limit should atleast be 1");

CPropPrefaList::CPropPrefaList(Session& session, const UserRights& rights, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_edLimit(new QLineEdit(this))
    , m_chkDefPred(
          new QCheckBox(QStringLiteral("Set the default predecessor for a task to be its previous task"), this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Advanced"));
    Session& s = m_session;
    // A limit of 0 or less becomes 1 in the session itself, so a page opened and left untouched
    // passes OnKillActive().
    if (s.resourceLimit <= 0)
        s.resourceLimit = 1;
    m_edLimit->setObjectName(QStringLiteral("1204"));
    // The validator lets the user type 0 or leave the field empty; toInt() makes 0 of empty text,
    // so OnKillActive() catches both.
    m_edLimit->setValidator(new QIntValidator(0, 999999, m_edLimit));
    m_edLimit->setText(QString::number(s.resourceLimit));
    m_chkDefPred->setObjectName(QStringLiteral("1176"));
    m_chkDefPred->setChecked(AdvancedSettings::defaultPredecessor());
    // Not in use: shown disabled so that the page keeps the controls and places its users know,
    // never stored.
    auto* warnOpen = new QCheckBox(QStringLiteral("Warn me if plan is open for more than"), this);
    warnOpen->setObjectName(QStringLiteral("1286"));
    warnOpen->setEnabled(false);
    auto* minutes = new QLineEdit(this);
    minutes->setObjectName(QStringLiteral("1287"));
    minutes->setEnabled(false);

    // Only a project leader without the usage graphs right loses the limit field; the predecessor
    // box stays editable.
    const bool leaderWithoutUsage
        = s.userRole == Session::kProjectLeader && !rights[static_cast<std::size_t>(UserRight::LeadersViewUsageGraphs)];
    if (leaderWithoutUsage)
        m_edLimit->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Resource overload limit"), this), 0, 0);
    grid->addWidget(m_edLimit, 0, 1);
    grid->addWidget(m_chkDefPred, 1, 0, 1, 3);
    grid->addWidget(warnOpen, 2, 0);
    grid->addWidget(minutes, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("minutes"), this), 2, 2);
    grid->setRowStretch(3, 1);
}

int CPropPrefaList::limit() const
{
    return m_edLimit->text().toInt();
}

bool CPropPrefaList::OnKillActive()
{
    if (limit() > 0)
        return true;
    showMessage(kLimitTooLow, PromptIcon::Information);
    m_edLimit->setFocus();
    return false;
}

void CPropPrefaList::store() const
{
    // When the write fails, the session goes on with its old limit.
    if (AdvancedSettings::writeLimit(limit()))
        m_session.resourceLimit = limit();
    AdvancedSettings::writeDefaultPredecessor(m_chkDefPred->isChecked());
}

} // namespace dravik
