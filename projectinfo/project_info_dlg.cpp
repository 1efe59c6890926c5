#include "projectinfo/project_info_dlg.h"

#include "core/model/project_info_record.h"
#include "core/prompt.h"
#include "core/server/server_error.h"
#include "core/session.h"
#include "core/files/text_store.h"
#include "projectinfo/project_info_rights.h"
#include "serverapi/wire/result_codes.h"
#include "shell/dialog_buttons.h"
#include "widgets/dialog_controls.h"
#include "widgets/rich_text_format_bar.h"
#include "widgets/rtf_edit_ctrl.h"

#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

const QString CProjectInfoDlg::kCouldNotGet = QStringLiteral("Could not get Project Information.\n");
const QString CProjectInfoDlg::kSaved = QStringLiteral("The Information has been Saved");
const QString CProjectInfoDlg::kCouldNotSet = QStringLiteral("Could not Set Project Information.\n");
const QString CProjectInfoDlg::kCouldNotWriteFile = QStringLiteral("Could not open the file for saving.");

CProjectInfoDlg::CProjectInfoDlg(const COpenProject& project, const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_session(session)
    , m_editor(new CRtfEditCtrl(this))
    , m_bar(new RichTextFormatBar(m_editor, this))
    , m_btnSave(new QPushButton(QStringLiteral("Save Information"), this))
    , m_btnSaveAs(new QPushButton(QStringLiteral("Save As File"), this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Tembrel - Project Information"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_askFilePath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), proposed,
            QStringLiteral("Document (*.doc);;All Files (*.*)"), nullptr, QFileDialog::DontUseNativeDialog);
    };

    withId(m_btnSave, button_id::kOk)->setDefault(true);
    withId(m_btnSaveAs, 1292)->setAutoDefault(false);
    QPushButton* cancel = idButton(this, QStringLiteral("Cancel"), button_id::kCancel);
    connect(m_btnSave, &QPushButton::clicked, this, &CProjectInfoDlg::onSaveInformation);
    connect(m_btnSaveAs, &QPushButton::clicked, this, &CProjectInfoDlg::onSaveAsFile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_editor, 1);
    layout->addLayout(widgetRow({ nullptr, m_btnSave, m_btnSaveAs, cancel }));
    resize(640, 460);
}

bool CProjectInfoDlg::load()
{
    m_bar->prepare();
    const RecordRead<QString> document = GetProjectInfoDocument();
    if (!document) {
        // Nothing unread is ever offered for saving: the dialog does not open.
        showMessage(kCouldNotGet + document.reason(), PromptIcon::Information);
        return false;
    }
    m_read = document.value();
    if (!m_read.isEmpty())
        m_editor->SetRTF(m_read);
    m_shownAsRead = m_editor->GetRTF();
    const bool mayEdit = mayEditProjectInfo(m_session, m_project);
    m_btnSave->setEnabled(!m_session.project.isEmpty() && mayEdit);
    // Read-only readers keep the formatting bar and Save As File.
    m_editor->setReadOnly(!mayEdit);
    // A reader can only keep a copy: the dialog opens on Save As File.
    if (mayEdit)
        m_editor->setFocus();
    else
        m_btnSaveAs->setFocus();
    return true;
}

int CProjectInfoDlg::run()
{
    return load() ? exec() : QDialog::Rejected;
}

void CProjectInfoDlg::onSaveInformation()
{
    if (!m_btnSave->isEnabled())
        return;
    int result = 0;
    // A document left as read is sent as read, so that its rich text written anew is no change of ours.
    const QString shown = m_editor->GetRTF();
    const QString document = shown == m_shownAsRead ? m_read : shown;
    if (!SaveProjectInfoDocument(m_read, document, result)) {
        // Another user's update, or a save stopped after its questions, was told by the save itself, in
        // its one box.
        if (result != ombrix::kProjectLocked && result != ombrix::kSaveStopped)
            showMessage(kCouldNotSet + CServerError::message(result), PromptIcon::Information);
        return;
    }
    showMessage(kSaved, PromptIcon::Information);
    accept();
}

void CProjectInfoDlg::onSaveAsFile()
{
    const QString rtf = m_editor->GetRTF();
    const QString path = m_askFilePath(m_session.project + QStringLiteral(".doc"));
    if (path.isEmpty())
        return;
    // The copy is the stored text itself, whatever the extension.
    QString error;
    if (!TextStore::write(TextFile::ProjectInfoDocument, path, rtf, &error))
        showMessage(kCouldNotWriteFile + QLatin1Char('\n') + error, PromptIcon::Information);
}

} // namespace dravik
