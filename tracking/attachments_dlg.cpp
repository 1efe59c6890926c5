/*
 * Edits a caller's AttachmentChoice through a list and its buttons, and asks for a link in a small
 * second dialog. Adding or removing goes to the choice first, which may refuse, and fill then
 * rebuilds the list from it, so the choice holds the state and the widget just mirrors it. The two
 * questions, which file and which link, run through replaceable functions. Changes reach the
 * choice at once, even if Cancel follows, so a caller must look at the dialog's result before
 * taking them over.
 */
#include "tracking/attachments_dlg.h"

#include "core/prompt.h"
#include "shell/dialog_buttons.h"
#include "tracking/attachment_choice.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

const QString CAttachmentsDlg::kCaption = QStringLiteral("Tembrel - Attachments");

CAttachmentsDlg::CAttachmentsDlg(AttachmentChoice& choice, QWidget* parent)
    : QDialog(parent)
    , m_choice(choice)
    , m_pList(new QListWidget(this))
    , m_pRemove(new QPushButton(QStringLiteral("Remove"), this))
{
    setWindowTitle(kCaption);
    auto* addFile = new QPushButton(QStringLiteral("Add File"), this);
    auto* addUrl = new QPushButton(QStringLiteral("Add URL"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    QPushButton* help = helpButton(this, QStringLiteral("Attaching File's and URL's"), 0);
    ok->setDefault(true);
    m_pList->setObjectName(QStringLiteral("list1143"));
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* group = new QGroupBox(QStringLiteral("Attachment List"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pList);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : { addFile, addUrl, m_pRemove })
        side->addWidget(b);
    side->addStretch();
    for (QPushButton* b : { ok, cancel, help })
        side->addWidget(b);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(side);
    resize(560, 300);

    // Cancelling and an empty selection both come back as an empty string, which onAddFile takes
    // as a reason to stop.
    m_chooseFile = [this] {
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("All Files(*)"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    // The optional keeps a cancelled question apart from OK on an empty line, which still goes on
    // to addLink.
    m_askUrl = [this]() -> std::optional<QString> {
        CAddUrlDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.url();
    };

    connect(addFile, &QPushButton::clicked, this, &CAttachmentsDlg::onAddFile);
    connect(addUrl, &QPushButton::clicked, this, &CAttachmentsDlg::onAddUrl);
    connect(m_pRemove, &QPushButton::clicked, this, &CAttachmentsDlg::onRemove);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Remove follows the selection. With no current row the signal carries -1, so mayRemove has to
    // answer for that too.
    connect(m_pList, &QListWidget::currentRowChanged, this,
        [this](int row) { m_pRemove->setEnabled(m_choice.mayRemove(row)); });
    fill();
}

// Rebuilds the list and selects a row when select is a valid one; the default -1, or a failed
// lookup, selects nothing.
void CAttachmentsDlg::fill(int select)
{
    m_pList->clear();
    m_pList->addItems(m_choice.items());
    if (select >= 0 && select < m_pList->count())
        m_pList->setCurrentRow(select);
    // Set here too, because the signal comes only when the current row changes, and a refill need
    // not change it.
    m_pRemove->setEnabled(m_choice.mayRemove(m_pList->currentRow()));
}

void CAttachmentsDlg::onAddFile()
{
    // Asked before the file dialog opens, so that nobody picks a file just to have a full list
    // refuse it. addFile can still answer TooMany below.
    if (!m_choice.mayAddFile()) {
        showMessage(
            QStringLiteral("You cannot have more that 15 attachments in one category"), PromptIcon::Information);
        return;
    }
    const QString path = m_chooseFile ? m_chooseFile() : QString();
    if (path.isEmpty())
        return;
    QString refusal;
    switch (m_choice.addFile(path, &refusal)) {
    case AttachmentChoice::AddResult::Unusable:
        showMessage(
            refusal.isEmpty() ? QStringLiteral("You have choosen a file name that could not be attached") : refusal,
            PromptIcon::Information);
        break;
    case AttachmentChoice::AddResult::Duplicate:
        showMessage(QStringLiteral("The File already exists in the list"), PromptIcon::Information);
        break;
    case AttachmentChoice::AddResult::TooMany:
        showMessage(
            QStringLiteral("You cannot have more that 15 attachments in one category"), PromptIcon::Information);
        break;
    case AttachmentChoice::AddResult::Added:
        // Finds the new entry by its trimmed path in the refreshed items. If it isn't found,
        // indexOf gives -1 and fill selects nothing.
        fill(int(m_choice.items().indexOf(path.trimmed())));
        break;
    case AttachmentChoice::AddResult::Empty:
        break;
    }
}

void CAttachmentsDlg::onAddUrl()
{
    const auto url = m_askUrl ? m_askUrl() : std::nullopt;
    // The current row is read before fill clears the list, so the selection stays at the same row
    // number. A link that addLink refuses is dropped without a message.
    if (url && m_choice.addLink(*url))
        fill(m_pList->currentRow());
}

void CAttachmentsDlg::onRemove()
{
    const int row = m_pList->currentRow();
    // Checked here as well as through the button's state, since this public method can be called
    // directly with no row selected.
    if (!m_choice.mayRemove(row))
        return;
    m_choice.remove(row);
    fill();
}

void CAttachmentsDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed: a dialog full of choices closes only by a button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys must reach QDialog, which turns Enter into a click on the default button.
    QDialog::keyPressEvent(event);
}

CAddUrlDlg::CAddUrlDlg(QWidget* parent)
    : QDialog(parent)
    , m_pEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Add URL"));
    // Longer input is cut: of 300 pasted characters the first 256 stay.
    m_pEdit->setMaxLength(256);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Location of the URL"), this));
    layout->addWidget(m_pEdit);
    layout->addWidget(new DialogButtons(this, { .cancel = {} }));
    resize(420, 100);
}

QString CAddUrlDlg::url() const
{
    return m_pEdit->text();
}

} // namespace dravik
