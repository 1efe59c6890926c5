#include "versions/open_version_dlg.h"

#include "shell/help_topic.h"
#include "versions/save_version_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

const QString COpenVersionDlg::kCaption = QStringLiteral("Open Version");

COpenVersionDlg::COpenVersionDlg(QWidget* parent)
    : QDialog(parent)
    , m_wait(this)
    , m_flow(
          [this] {
              CSaveVersionDlg save(this);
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
    m_description = ReadOnlyEdit(this, "1072");
    m_createdOn = ReadOnlyEdit(this, "1073");
    m_lastSaved = ReadOnlyEdit(this, "1074");
    form->addRow(QStringLiteral("Version:"), m_versions);
    form->addRow(QStringLiteral("Description:"), m_description);
    form->addRow(QStringLiteral("Created on:"), m_createdOn);
    form->addRow(QStringLiteral("Last Saved:"), m_lastSaved);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::AcceptRole);
    open->setObjectName(QStringLiteral("1"));
    open->setDefault(true);
    QPushButton* remove = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
    remove->setObjectName(QStringLiteral("3"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("2"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("1003"));
    HelpTopic::bind(help, QStringLiteral("Opening a baseline or saved version"));
    layout->addWidget(buttons);

    connect(open, &QPushButton::clicked, this, &COpenVersionDlg::OnOpen);
    connect(remove, &QPushButton::clicked, this, &COpenVersionDlg::OnDelete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_versions, &QComboBox::currentTextChanged, this, &COpenVersionDlg::ShowChosenVersion);
}

bool COpenVersionDlg::Initialise()
{
    if (m_flow.Load() == OpenVersionFlow::Start::NoVersions)
        return false;
    ListNames();
    return true;
}

int COpenVersionDlg::exec()
{
    if (!Initialise())
        return Rejected;
    return QDialog::exec();
}

void COpenVersionDlg::ListNames()
{
    QStringList names = m_flow.names();
    names.sort();
    const QSignalBlocker quiet(m_versions);
    m_versions->clear();
    m_versions->addItems(names);
    m_versions->setCurrentIndex(-1);
}

void COpenVersionDlg::ShowChosenVersion()
{
    const VersionRecord* chosen = m_flow.versions().find(m_versions->currentText());
    if (!chosen)
        return;
    m_description->setText(chosen->description);
    m_createdOn->setText(VersionList::formatTime(chosen->created));
    m_lastSaved->setText(VersionList::formatTime(chosen->saved));
}

void COpenVersionDlg::OnOpen()
{
    if (m_flow.Open(m_versions->currentText()))
        accept();
}

void COpenVersionDlg::OnDelete()
{
    switch (m_flow.Delete(m_versions->currentText())) {
    case OpenVersionFlow::Deleted::Listed:
        ListNames();
        break;
    case OpenVersionFlow::Deleted::NoneLeft:
        reject();
        break;
    case OpenVersionFlow::Deleted::Kept:
        break;
    }
}

} // namespace dravik
