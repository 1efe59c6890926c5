/*
 * Lets the user edit the project's risks in a grid. Every change goes to m_editor first, and
 * refill() then redraws the whole grid from it, so grid row r is the risk at index r and the extra
 * last row stands for none. The user's changes are held there until Update calls save(), and the
 * dialog closes as accepted only if that succeeds. The questions put to the user go through
 * replaceable functions, which the constructor sets to real dialogs.
 */
#include "risks/update_risk_db_dlg.h"

#include "risks/add_risk_dlg.h"
#include "risks/import_risk_dlg.h"
#include "risks/risk_file.h"
#include "shell/dialog_buttons.h"
#include "shell/save_file_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Widths in twips of the grid's columns, at 15 twips a pixel.
constexpr int kColumnTwips[] = { 500, 3000, 1500, 1500, 1500, 5000 };

} // namespace

const QString CUpdateRiskDbDlg::kCaption = QStringLiteral("Update Risk Database");

// The session is kept by reference and must outlive the dialog.
CUpdateRiskDbDlg::CUpdateRiskDbDlg(const Session& session, QWidget* parent, bool load)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("345"));
    setWindowTitle(kCaption);
    askRisk = [this](const CRiskRecord& risk) -> std::optional<CRiskRecord> {
        CAddRiskDlg dlg(risk, this);
        if (dlg.exec() != Accepted)
            return std::nullopt;
        return dlg.risk();
    };
    // An empty list stands for Cancel as well as for an import without risks; OnImportRisk does
    // nothing in either case.
    askImport = [this] {
        CImportRiskDlg dlg(m_session, this);
        return dlg.exec() == Accepted ? dlg.result() : QList<CRiskRecord>();
    };
    askExportPath = [this](const QString& defaultName) {
        // The name is used as typed: a risk file gets no extension of its own.
        return SaveFileDialog::ask(this, QString(), defaultName, RiskFile::kFilter, QString());
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const std::pair<const char*, const char*> buttons[]
        = { { "1258", "Add Risk" }, { "1259", "Remove Risk" }, { "1260", "Import Risk" }, { "1261", "Export Risk" } };
    // Keeps the buttons in the order of the table above. The connections below pick them by
    // position, so a new or moved entry there needs the indexes changed too.
    QList<QPushButton*> made;
    for (const auto& [id, text] : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(id));
        top->addWidget(b);
        made.append(b);
    }
    top->addStretch();
    layout->addLayout(top);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("1001"));
    // The column count has to agree with the labels, the widths and the texts built in refill().
    m_grid->setColumnCount(6);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Type"),
        QStringLiteral("Probability"), QStringLiteral("Impact"), QStringLiteral("Contingency plan") });
    m_grid->verticalHeader()->hide();
    // Cells are not edited in place; a double click opens the risk in a dialog instead.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole-number division: 500 twips give 33 pixels, 3000 give 200.
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnWidth(c, kColumnTwips[c] / 15);
    layout->addWidget(m_grid);
    auto* dialogButtons = new DialogButtons(this,
        { .accept = QStringLiteral("Update"), .helpTopic = QStringLiteral("Risk Management"), .helpId = 1003 },
        [this] { OnUpdate(); });
    layout->addWidget(dialogButtons);
    resize(900, 420);

    connect(made[0], &QPushButton::clicked, this, &CUpdateRiskDbDlg::OnAddRisk);
    connect(made[1], &QPushButton::clicked, this, &CUpdateRiskDbDlg::OnRemoveRisk);
    connect(made[2], &QPushButton::clicked, this, &CUpdateRiskDbDlg::OnImportRisk);
    connect(made[3], &QPushButton::clicked, this, &CUpdateRiskDbDlg::OnExportRisk);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { onEditRow(row); });

    // With load false nothing is read and the buttons stay enabled.
    if (load && !m_editor.load()) {
        // What was not read is never written back: only Cancel and Help are left.
        dialogButtons->acceptButton()->setEnabled(false);
        for (QPushButton* b : made)
            b->setEnabled(false);
    }
    refill();
    // The risks are what the user works on; the buttons act on the row chosen there.
    m_grid->setFocus();
}

void CUpdateRiskDbDlg::refill()
{
    const QList<CRiskRecord>& risks = m_editor.risks();
    // Removes the old cells but keeps the headings. Without it, going from three risks to two
    // would leave the third risk's text in the row that should now be empty.
    m_grid->clearContents();
    // One empty row always waits below the last risk.
    m_grid->setRowCount(static_cast<int>(risks.size()) + 1);
    for (int r = 0; r < risks.size(); ++r) {
        const CRiskRecord& risk = risks[r];
        // The line breaks of a plan become spaces so that it reads as one line in its cell. This
        // is done on a copy; the risk keeps its breaks.
        const QString texts[] = { QString::number(risk.id), risk.name, risk.type, risk.probability, risk.impact,
            QString(risk.contingencyPlan).replace(QLatin1String("\r\n"), QLatin1String(" ")) };
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == 0)
                item->setTextAlignment(Qt::AlignCenter);
            // The grid takes ownership of the item and deletes it at the next clearing.
            m_grid->setItem(r, c, item);
        }
    }
}

void CUpdateRiskDbDlg::OnAddRisk()
{
    CRiskRecord risk;
    // The id is set before the question so that the dialog receives it with the empty risk.
    risk.id = m_editor.nextId();
    const std::optional<CRiskRecord> added = askRisk(risk);
    if (!added)
        return;
    CRiskRecord entered = *added;
    // Id and occurrence fields are set again after the dialog, so whatever it returns, a new risk
    // keeps the id chosen here and starts with no occurrences.
    entered.id = risk.id;
    entered.occurred = false;
    entered.occurrences = 0;
    m_editor.add(entered);
    refill();
}

void CUpdateRiskDbDlg::onEditRow(int row)
{
    // The empty last row has an index equal to the number of risks, so a double click on it ends
    // here.
    if (row < 0 || row >= m_editor.risks().size())
        return;
    // A copy, so the values given to the question do not depend on the editor's list while the
    // dialog is open.
    const CRiskRecord current = m_editor.risks()[row];
    const std::optional<CRiskRecord> edited = askRisk(current);
    if (!edited)
        return;
    m_editor.editRow(row, *edited);
    refill();
}

void CUpdateRiskDbDlg::OnRemoveRisk()
{
    // The current row is -1 when none is chosen. The grid is redrawn only when the editor reports
    // a removal.
    if (m_editor.removeRow(m_grid->currentRow()))
        refill();
}

void CUpdateRiskDbDlg::OnImportRisk()
{
    const QList<CRiskRecord> imported = askImport();
    if (imported.isEmpty())
        return;
    m_editor.import(imported);
    refill();
}

void CUpdateRiskDbDlg::OnExportRisk()
{
    // Export is given the session and the path question, not m_editor, so changes still waiting
    // for Update are not handed to it.
    RiskFile::exportDatabase(askExportPath, m_session);
}

void CUpdateRiskDbDlg::OnUpdate()
{
    // A failed save leaves the dialog open with the edits still in the editor. Acceptance is also
    // what tells the risks-occurred dialog to read the database again.
    if (m_editor.save())
        accept();
}

} // namespace dravik
