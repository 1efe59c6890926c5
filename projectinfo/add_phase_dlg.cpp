/*
 * Lets a user fill in one phase: its name, its reviewers and a grid of its documents. The dialog
 * edits m_edit, its own PhaseEdit, and the grid is a picture of that copy, redrawn by fillGrid
 * after a change. Adding and modifying go through CDocPropertiesDlg, whose check callback writes
 * straight into m_edit, while deletion asks first and then calls m_edit itself. The name and
 * reviewers stay in their boxes until onSet passes them to m_edit. The owner reads the outcome
 * through edit() once the dialog is accepted.
 */
#include "projectinfo/add_phase_dlg.h"

#include "core/prompt.h"
#include "projectinfo/doc_properties_dlg.h"
#include "shell/dialog_buttons.h"
#include "widgets/dialog_controls.h"
#include "widgets/grid_format.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravik {

const QString CAddPhaseDlg::kSelectToModify = QStringLiteral("Select a Document before trying to modify.");
const QString CAddPhaseDlg::kSelectToDelete
    = QStringLiteral("Select a document that you want to delete. before trying to delete");

CAddPhaseDlg::CAddPhaseDlg(bool addMode, PhaseEdit edit, QWidget* parent)
    : QDialog(parent)
    , m_addMode(addMode)
    , m_edit(std::move(edit))
    , m_edName(new QLineEdit(this))
    , m_edReviewers(new QPlainTextEdit(this))
    , m_grid(new QTableWidget(this))
    , m_runDocDialog([](CDocPropertiesDlg& dlg) { return dlg.exec() == QDialog::Accepted; })
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Tembrel - Add Phase"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    withId(m_edName, 1296)->setText(m_edit.phase().name);
    m_edName->setReadOnly(!m_addMode);
    withId(m_edReviewers, 1145)->setPlainText(m_edit.phase().reviewer);
    m_edReviewers->setTabChangesFocus(true);
    m_edReviewers->setFixedHeight(m_edReviewers->fontMetrics().lineSpacing() * 3 + 10);

    withId(m_grid, 1001)->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Document Name"), QStringLiteral("Review Type") });
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->setColumnWidth(0, GridFormat::pixelsFromTwips(2500));
    m_grid->setColumnWidth(1, GridFormat::pixelsFromTwips(2000));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The double click has already made its row current, so onModifyDocument finds the same row
    // through currentDocument. The empty last row has no item, which leads to onAddDocument.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        const QTableWidgetItem* item = m_grid->item(row, 0);
        if (item && !item->text().trimmed().isEmpty())
            onModifyDocument();
        else
            onAddDocument();
    });

    QPushButton* add = idButton(this, QStringLiteral("Add Document"), 10);
    QPushButton* modify = idButton(this, QStringLiteral("Modify"), 1005);
    QPushButton* remove = idButton(this, QStringLiteral("Delete"), 11);
    QPushButton* set = idButton(this, QStringLiteral("set"), button_id::kOk);
    set->setDefault(true);
    QPushButton* cancel = idButton(this, QStringLiteral("Cancel"), button_id::kCancel);
    connect(add, &QPushButton::clicked, this, &CAddPhaseDlg::onAddDocument);
    connect(modify, &QPushButton::clicked, this, &CAddPhaseDlg::onModifyDocument);
    connect(remove, &QPushButton::clicked, this, &CAddPhaseDlg::onDeleteDocument);
    connect(set, &QPushButton::clicked, this, &CAddPhaseDlg::onSet);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Phase Name"), this), 0, 0);
    fields->addWidget(m_edName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Reviewers"), this), 1, 0, Qt::AlignTop);
    fields->addWidget(m_edReviewers, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(widgetRow({ add, modify, remove, nullptr }));
    layout->addWidget(m_grid, 1);
    layout->addLayout(widgetRow({ nullptr, set, cancel }));
    resize(520, 380);
    // No row is current yet, so the dialog opens without a selected document, and Modify and
    // Delete ask for one.
    fillGrid();
}

// Rebuilds the whole grid from m_edit. The current row is read first because dropping the rows
// loses it, and it is clamped afterwards. With three documents there are four rows; deleting the
// document in row 2 leaves three rows, and min(2, 2) puts the selection on the empty row.
void CAddPhaseDlg::fillGrid()
{
    const QList<PhaseDocument>& docs = m_edit.phase().documents;
    const int current = m_grid->currentRow();
    m_grid->setRowCount(0);
    // The documents, and always one empty row at the end for a new one.
    m_grid->setRowCount(docs.size() + 1);
    for (int r = 0; r < docs.size(); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(docs[r].name));
        m_grid->setItem(r, 1, new QTableWidgetItem(docs[r].reviewType));
    }
    if (current >= 0)
        m_grid->setCurrentCell(std::min(current, m_grid->rowCount() - 1), 0);
}

// Grid rows and documents share their index, so the row number is the index PhaseEdit expects. The
// empty last row has no item and gives -1, as does a grid without a current row.
int CAddPhaseDlg::currentDocument() const
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem* item = row >= 0 ? m_grid->item(row, 0) : nullptr;
    if (!item || item->text().isEmpty() || row >= m_edit.phase().documents.size())
        return -1;
    return row;
}

// The document is stored by the check callback while the dialog is still open: addDocument either
// returns a refusal, which keeps the dialog up, or appends and returns nothing, which closes it.
// After acceptance only the grid is left to bring up to date.
void CAddPhaseDlg::onAddDocument()
{
    CDocPropertiesDlg dlg(
        true, [this](const QString& name, const QString& type) { return m_edit.addDocument(name, type); }, this);
    if (m_runDocDialog(dlg))
        fillGrid();
}

void CAddPhaseDlg::onModifyDocument()
{
    const int row = currentDocument();
    if (row < 0) {
        showMessage(kSelectToModify, PromptIcon::None);
        return;
    }
    // The row chosen is the document changed, even when another has the same name.
    CDocPropertiesDlg dlg(
        false, [this, row](const QString& name, const QString& type) { return m_edit.modifyDocument(row, name, type); },
        this);
    // This reference points into the list that the check callback overwrites, so it is used only
    // to fill the boxes before the dialog runs.
    const PhaseDocument& doc = m_edit.phase().documents[row];
    dlg.setFields(doc.name, doc.reviewType);
    if (m_runDocDialog(dlg))
        fillGrid();
}

void CAddPhaseDlg::onDeleteDocument()
{
    const int row = currentDocument();
    if (row < 0) {
        showMessage(kSelectToDelete, PromptIcon::Information);
        return;
    }
    const PromptIcon icon = row == 0 ? PromptIcon::Question : PromptIcon::Information;
    // No is passed as the preset answer, and whatever is not a Yes leaves the document in place.
    if (prompt().message(QString(), m_edit.deleteQuestion(row), PromptButtons::YesNo, icon, PromptAnswer::No)
        != PromptAnswer::Yes)
        return;
    m_edit.deleteDocument(row);
    fillGrid();
}

// Closes the dialog only when PhaseEdit has taken the name and the reviewers. On a refusal m_edit
// keeps its former name and reviewers, the boxes keep what was typed, and the focus goes to the
// name box whichever of the two was refused.
void CAddPhaseDlg::onSet()
{
    if (const std::optional<QString> refusal
        = m_edit.setNameAndReviewers(m_edName->text(), m_edReviewers->toPlainText())) {
        showMessage(*refusal, PromptIcon::Information);
        m_edName->setFocus();
        return;
    }
    accept();
}

} // namespace dravik
