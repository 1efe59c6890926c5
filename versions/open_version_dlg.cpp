/*
 * Shows the stored versions and leaves the decisions to OpenVersionFlow. exec() loads the list
 * first, a change of the combo box fills the three detail boxes, and the buttons pass the current
 * name to the flow. What the flow returns decides whether the dialog stays, relists its names or
 * ends.
 */
#include "versions/open_version_dlg.h"

#include "shell/dialog_buttons.h"
#include "versions/save_version_dlg.h"
#include "widgets/dialog_controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Ties the Delete entry given to DialogButtons to the button fetched from it for the connection.
constexpr int kDeleteId = 3;

} // namespace

const QString COpenVersionDlg::kCaption = QStringLiteral("Open Version");

// The flow keeps a pointer to m_wait, so m_wait has to be declared before it. The save callback
// holds the project by reference, which must therefore outlive the dialog; it makes a new save
// dialog for each call.
COpenVersionDlg::COpenVersionDlg(COpenProject& project, QWidget* parent)
    : QDialog(parent)
    , m_wait(this)
    , m_flow(
          [this, &project] {
              CSaveVersionDlg save(project, this);
              return save.exec() == Accepted;
          },
          &m_wait)
{
    setObjectName(QStringLiteral("162"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_versions = new QComboBox(this);
    m_versions->setObjectName(QStringLiteral("1071"));
    m_description = readOnlyEdit(this, 1072);
    m_createdOn = readOnlyEdit(this, 1073);
    m_lastSaved = readOnlyEdit(this, 1074);
    form->addRow(QStringLiteral("Version:"), m_versions);
    form->addRow(QStringLiteral("Description:"), m_description);
    form->addRow(QStringLiteral("Created on:"), m_createdOn);
    form->addRow(QStringLiteral("Last Saved:"), m_lastSaved);
    layout->addLayout(form);

    auto* buttons = new DialogButtons(this,
        { .accept = QStringLiteral("Open"),
            .actions = { { QStringLiteral("Delete"), kDeleteId } },
            .helpTopic = QStringLiteral("Opening a baseline or saved version"),
            .helpId = 1003 },
        [this] { onOpen(); });
    layout->addWidget(buttons);

    connect(buttons->action(kDeleteId), &QPushButton::clicked, this, &COpenVersionDlg::onDelete);
    connect(m_versions, &QComboBox::currentTextChanged, this, &COpenVersionDlg::showChosenVersion);
}

bool COpenVersionDlg::initialise()
{
    if (m_flow.load() == OpenVersionFlow::Start::NoVersions)
        return false;
    listNames();
    return true;
}

// With no versions the result is Rejected and the window is never shown.
int COpenVersionDlg::exec()
{
    if (!initialise())
        return Rejected;
    return QDialog::exec();
}

void COpenVersionDlg::listNames()
{
    QStringList names = m_flow.names();
    // The sort is case-sensitive, so "Beta" comes before "alpha".
    names.sort();
    // Clearing and refilling changes the current text, since the first item added becomes current;
    // the blocker keeps showChosenVersion from running for choices the user did not make.
    const QSignalBlocker quiet(m_versions);
    m_versions->clear();
    m_versions->addItems(names);
    // Nothing is preselected. The current text is then empty, and the flow answers Open or Delete
    // with a request to choose.
    m_versions->setCurrentIndex(-1);
}

void COpenVersionDlg::showChosenVersion()
{
    // Points into the flow's list, which a load or a deletion replaces, so it must not be kept
    // beyond this call.
    const VersionRecord* chosen = m_flow.versions().find(m_versions->currentText());
    if (!chosen)
        return;
    m_description->setText(chosen->description);
    m_createdOn->setText(VersionList::formatTime(chosen->created));
    m_lastSaved->setText(VersionList::formatTime(chosen->saved));
}

// After a refusal, a cancel or a failed retrieval the dialog stays for another try.
void COpenVersionDlg::onOpen()
{
    if (m_flow.open(m_versions->currentText()))
        accept();
}

void COpenVersionDlg::onDelete()
{
    switch (m_flow.deleteVersion(m_versions->currentText())) {
    case OpenVersionFlow::Deleted::Listed:
        listNames();
        break;
    case OpenVersionFlow::Deleted::NoneLeft:
        reject();
        break;
    case OpenVersionFlow::Deleted::Kept:
        break;
    }
}

} // namespace dravik
