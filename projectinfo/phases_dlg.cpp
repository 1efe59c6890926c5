/*
 * Shows the project's phases with their documents and the notes, and saves them to the server.
 * load() fills m_read, the state as last read, and m_book, the list being edited; the grid is
 * drawn from m_book. Add and Modify run CAddPhaseDlg on a copy and put its result into m_book.
 * onSave sends m_book and the notes along with m_read, then takes what the server stored as the
 * new state of both. load() has to come before the dialog is shown, which run() sees to, because
 * editing and saving depend on m_readOk.
 */
#include "projectinfo/phases_dlg.h"

#include "core/server/record_read.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/open_project.h"
#include "core/model/phase_record.h"
#include "core/prompt.h"
#include "core/session.h"
#include "projectinfo/add_phase_dlg.h"
#include "projectinfo/phases_page.h"
#include "serverapi/wire/result_codes.h"
#include "shell/dialog_buttons.h"
#include "shell/save_file_dialog.h"
#include "widgets/dialog_controls.h"
#include "widgets/grid_format.h"
#include "widgets/rich_text_format_bar.h"
#include "widgets/rtf_edit_ctrl.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravik {

const QString CPhasesDlg::kSaved = QStringLiteral("The data has been saved.");
const QString CPhasesDlg::kNotSaved = QStringLiteral("Could not save the data");
const QString CPhasesDlg::kSelectToModify
    = QStringLiteral("Select a phase, by clicking on the row, before trying to modify");
const QString CPhasesDlg::kSelectToDelete
    = QStringLiteral("Select a phase, by clicking on the row, before trying to delete");
const QString CPhasesDlg::kDeleteQuestion
    = QStringLiteral("Are you sure you want to delete the phase '%1' with its document links?");
const QString CPhasesDlg::kSaveChangesQuestion
    = QStringLiteral("The phases or the notes have changed.\nDo you want to save the changes?");

CPhasesDlg::CPhasesDlg(COpenProject& project, const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_session(session)
    , m_editor(new CRtfEditCtrl(this))
    , m_bar(new RichTextFormatBar(m_editor, this))
    , m_grid(new QTableWidget(this))
    , m_runPhaseDialog([](CAddPhaseDlg& dlg) { return dlg.exec() == QDialog::Accepted; })
    , m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Tembrel - Documents"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_askSavePath = [this](const QString& proposed) {
        return SaveFileDialog::ask(
            this, QStringLiteral("Save As"), proposed, QStringLiteral("HTML Document (*.htm)"), QStringLiteral(".htm"));
    };

    m_grid->setObjectName(QStringLiteral("1294"));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels({ "S.No", "Phase", "Reviewers", "Document Name", "Review Type" });
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    const int widths[] = { 600, 2000, 2000, 2000, 2000 };
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, GridFormat::pixelsFromTwips(widths[c]));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The empty last row has no serial, so a double click there adds a phase, while one on any row
    // of a phase modifies that phase.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (currentSerial() > 0)
            onModifyPhase();
        else
            onAddPhase();
    });

    QPushButton* add = idButton(this, QStringLiteral("Add Phase"), 10);
    QPushButton* modify = idButton(this, QStringLiteral("Modify"), 1005);
    QPushButton* remove = idButton(this, QStringLiteral("Delete"), 11);
    QPushButton* save = idButton(this, QStringLiteral("Save"), button_id::kOk);
    save->setDefault(true);
    QPushButton* saveAs = idButton(this, QStringLiteral("Save As"), 9);
    QPushButton* close = idButton(this, QStringLiteral("Close"), button_id::kCancel);
    connect(add, &QPushButton::clicked, this, &CPhasesDlg::onAddPhase);
    connect(modify, &QPushButton::clicked, this, &CPhasesDlg::onModifyPhase);
    connect(remove, &QPushButton::clicked, this, &CPhasesDlg::onDeletePhase);
    // Kept as members because load() switches them on or off with the outcome of the read.
    m_saveButton = save;
    m_editButtons = { add, modify, remove };
    connect(save, &QPushButton::clicked, this, &CPhasesDlg::onSave);
    connect(saveAs, &QPushButton::clicked, this, &CPhasesDlg::OnSaveAs);
    // Close takes the same way as Escape and the window's close button, which QDialog also sends
    // to reject(), so all of them ask about unsaved changes.
    connect(close, &QPushButton::clicked, this, &CPhasesDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(widgetRow({ add, modify, remove, nullptr }));
    layout->addWidget(m_grid, 3);
    layout->addWidget(m_bar);
    layout->addWidget(m_editor, 2);
    layout->addLayout(widgetRow({ nullptr, save, saveAs, close }));
    resize(720, 560);
}

bool CPhasesDlg::load()
{
    m_bar->prepare();
    const RecordRead<PhaseDatabase> read = GetPhaseDatabase();
    m_readOk = read.ok();
    if (read) {
        m_read = read.value();
        m_book = PhaseBook(m_read.phases);
        if (!m_read.notes.isEmpty())
            m_editor->SetRTF(m_read.notes);
    } else {
        showMessage(recordReadFailureText(QStringLiteral("phases and documents"), read.reason()), PromptIcon::Warning);
    }
    // Taken back from the editor rather than from m_read.notes, because onSave compares it with
    // later editor output. The editor may write the same notes differently, and a comparison with
    // the stored text would then report a change nobody made.
    m_notesAsRead = m_editor->GetRTF();
    // What was not read is never written back, nor edited: an entry made there could never be saved.
    m_saveButton->setEnabled(m_readOk);
    for (QPushButton* button : m_editButtons)
        button->setEnabled(m_readOk);
    m_editor->setReadOnly(!m_readOk);
    m_bar->setEnabled(m_readOk);
    // Filling the editor is not an edit by the user, so the flag that hasUnsavedChanges looks at
    // is cleared afterwards.
    m_editor->document()->setModified(false);
    fillGrid();
    return m_readOk;
}

int CPhasesDlg::run()
{
    // The result is not needed here: after a failed read the dialog still opens, with its editing
    // controls disabled.
    load();
    return exec();
}

bool CPhasesDlg::hasUnsavedChanges() const
{
    // After a failed read there is nothing that could be saved, so closing asks no question.
    if (!m_readOk)
        return false;
    return m_book.isModified() || m_editor->document()->isModified();
}

void CPhasesDlg::fillGrid()
{
    const QList<PhaseGridRow> rows = m_book.rows();
    // Merged cells belong to the former rows; left in place they would cover the cells of other
    // phases once rows have moved.
    m_grid->clearSpans();
    m_grid->setRowCount(0);
    // The extra row stays empty and is the one to double-click for a new phase.
    m_grid->setRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const PhaseGridRow& row = rows[r];
        const QString cells[] = { row.serial, row.name, row.reviewers, row.documentName, row.reviewType };
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0)
                item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, c, item);
        }
    }
    // A phase with several documents shows its number, name and reviewers once.
    for (int r = 0; r < rows.size();) {
        // Finds the end of the run of rows with the same phase index, then goes on from there. If
        // phase 0 has three documents and phase 1 none, the first run is rows 0 to 2 and its first
        // three columns are merged over three rows; the second run is row 3 alone and needs no
        // merging.
        int end = r + 1;
        while (end < rows.size() && rows[end].phase == rows[r].phase)
            ++end;
        if (end - r > 1)
            for (int c = 0; c < 3; ++c)
                m_grid->setSpan(r, c, end - r, 1);
        r = end;
    }
}

// Every row of a phase carries the serial, even where merging hides it, so any of its rows will
// do. The result is 0 when no row is current or the empty last row is.
int CPhasesDlg::currentSerial() const
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem* item = row >= 0 ? m_grid->item(row, 0) : nullptr;
    return item ? item->text().trimmed().toInt() : 0;
}

void CPhasesDlg::onAddPhase()
{
    // The disabled buttons are not enough: a double click on the grid still gets here after a
    // failed read.
    if (!m_readOk)
        return;
    CAddPhaseDlg dlg(true, PhaseEdit(PhaseRecord{}, m_book.serialTexts()), this);
    if (!m_runPhaseDialog(dlg))
        return;
    // The record comes without a serial of its own; add() numbers it after the last phase.
    m_book.add(dlg.edit().phase());
    fillGrid();
}

void CPhasesDlg::onModifyPhase()
{
    if (!m_readOk)
        return;
    const int serial = currentSerial();
    if (serial <= 0) {
        showMessage(kSelectToModify, PromptIcon::None);
        return;
    }
    const PhaseRecord* phase = m_book.find(serial);
    if (!phase)
        return;
    // PhaseEdit takes the phase by value, so nothing typed in the dialog reaches m_book before
    // replace(). The taken texts include this phase's own serial, which does no harm because an
    // unchanged name is let through.
    CAddPhaseDlg dlg(false, PhaseEdit(*phase, m_book.serialTexts()), this);
    if (!m_runPhaseDialog(dlg))
        return;
    m_book.replace(serial, dlg.edit().phase());
    fillGrid();
}

void CPhasesDlg::onDeletePhase()
{
    if (!m_readOk)
        return;
    const int serial = currentSerial();
    const PhaseRecord* phase = serial > 0 ? m_book.find(serial) : nullptr;
    if (!phase) {
        showMessage(kSelectToDelete, PromptIcon::Information);
        return;
    }
    // The name is read through the pointer for the question, before remove() makes that pointer
    // invalid.
    if (prompt().message(
            QString(), kDeleteQuestion.arg(phase->name), PromptButtons::YesNo, PromptIcon::Question, PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    m_book.remove(serial);
    fillGrid();
}

namespace {

void addStoredTexts(CodePageCheck& check, const QList<PhaseRecord>& phases)
{
    for (const PhaseRecord& phase : phases) {
        // The serial is filled in before the name, so a name containing "%1" is not mistaken for a
        // placeholder. For the same reason the document labels below fill in their own text first
        // and are then joined to this prefix.
        const QString where = QStringLiteral("Phase %1 \"%2\", ").arg(phase.serialNo).arg(phase.name);
        check.add(where + QStringLiteral("Phase"), phase.name);
        check.add(where + QStringLiteral("Reviewers"), phase.reviewer);
        for (const PhaseDocument& document : phase.documents) {
            const QString doc = where + QStringLiteral("Document \"%1\", ").arg(document.name);
            check.add(doc + QStringLiteral("Document Name"), document.name);
            check.add(doc + QStringLiteral("Review Type"), document.reviewType);
            check.add(doc + QStringLiteral("Tasks"), document.taskIds);
        }
    }
}

// The phase as the server now keeps it.
PhaseRecord storedPhase(PhaseRecord phase)
{
    // Works on its own copy, and only the texts are converted; the serial stays as it is.
    phase.name = storedForm(phase.name);
    phase.reviewer = storedForm(phase.reviewer);
    for (PhaseDocument& document : phase.documents) {
        document.name = storedForm(document.name);
        document.reviewType = storedForm(document.reviewType);
        document.taskIds = storedForm(document.taskIds);
    }
    return phase;
}

} // namespace

// Returns true only when the server has stored the data, which reject() relies on before closing.
// On each failure m_read, m_book and the modified flags stay as they were, so the user can go on
// editing and save again.
bool CPhasesDlg::onSave()
{
    if (!m_readOk)
        return false;
    CodePageCheck check;
    addStoredTexts(check, m_book.phases());
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return false; // back to the dialog, which keeps what was typed
    // A named object on purpose: it lives until the function returns and so spans the call to
    // SavePhaseDatabase.
    const CodePageConsentScope agreed(*consent);
    int result = 0;
    // Notes left as read are sent as read, so that their rich text written anew is no change of ours.
    const QString shown = m_editor->GetRTF();
    const QString notes = shown == m_notesAsRead ? m_read.notes : shown;
    // A copy, so that converting the texts does not alter the phases in the dialog if the save
    // then fails.
    QList<PhaseRecord> phases = m_book.phases();
    if (!check.isEmpty())
        for (PhaseRecord& phase : phases)
            phase = storedPhase(phase);
    PhaseDatabase stored;
    if (!SavePhaseDatabase(m_read, phases, notes, result, &stored)) {
        // Another user's update, or a save stopped after its questions, was told by the save itself, in
        // its one box.
        if (result != ombrix::kProjectLocked && result != ombrix::kSaveStopped)
            showMessage(kNotSaved, PromptIcon::Information);
        return false;
    }
    // The dialog shows what the server holds now, other sessions' changes merged in.
    const bool notesChanged = stored.notes != notes;
    m_read = stored;
    m_book = PhaseBook(stored.phases);
    fillGrid();
    if (notesChanged)
        m_editor->SetRTF(stored.notes);
    // Has to move on together with m_read. If the old text stayed here, undoing an edit after
    // saving it would match it again, and the next save would send the stored notes instead of the
    // undone ones.
    m_notesAsRead = m_editor->GetRTF();
    m_book.setSaved();
    m_editor->document()->setModified(false);
    showMessage(kSaved, PromptIcon::None);
    return true;
}

void CPhasesDlg::OnSaveAs()
{
    const QString path = m_askSavePath(PhasesPage::proposedName(m_session.project));
    if (path.isEmpty())
        return;
    // Writes the phases as they stand in the dialog, including changes not yet saved to the
    // server. The modified flags are not cleared, so closing still asks about those changes.
    PhasesPage::save(path, m_now(), m_session, m_book.phases(), m_project.projectInfo());
}

// Yes closes only after a successful save, No drops the changes, and any other answer keeps the
// dialog open.
void CPhasesDlg::reject()
{
    if (hasUnsavedChanges()) {
        switch (prompt().message(QString(), kSaveChangesQuestion, PromptButtons::YesNoCancel, PromptIcon::Question)) {
        case PromptAnswer::Yes:
            if (!onSave())
                return;
            break;
        case PromptAnswer::No:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

} // namespace dravik
