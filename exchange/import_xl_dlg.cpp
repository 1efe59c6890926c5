/*
 * Lets the user pair sheet columns with task fields and hands the sheet, the pairs and a row count
 * to the import. The constructor only builds the controls; loadWorkbook fills m_sheet, and
 * OnInitDialog must follow it because the headings are taken from that sheet. From then on
 * m_mapping holds the pairs, and the pair list is redrawn from it after each change. OnOK checks
 * the count, runs the import and closes the dialog or leaves it open as the result says.
 */
#include "exchange/import_xl_dlg.h"

#include "core/prompt.h"
#include "exchange/plan_import.h"
#include "exchange/workbook_reading.h"
#include "platform/workbook/xls_child.h"
#include "shell/dialog_buttons.h"
#include "shell/wait_cursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Turns a control's number into its object name: kColumnList (1131) gives "control1131".
QString controlName(int id)
{
    return QStringLiteral("control%1").arg(id);
}

} // namespace

CImportXLDlg::CImportXLDlg(const QString& workbookPath, QWidget* parent)
    : QDialog(parent)
    , m_strPath(workbookPath)
    , m_strXlsReader(workbook::xlsReaderProgram())
{
    setWindowTitle(QStringLiteral("Import from XL"));

    auto* columnsGroup = new QGroupBox(QStringLiteral("Columns in XL"), this);
    m_pColumns = new QListWidget(columnsGroup);
    m_pColumns->setObjectName(controlName(kColumnList));
    (new QVBoxLayout(columnsGroup))->addWidget(m_pColumns);

    auto* fieldLabel = new QLabel(QStringLiteral("Current Configuration"), this);
    m_pFields = new QComboBox(this);
    m_pFields->setObjectName(controlName(kFieldBox));
    auto* map = new QPushButton(QStringLiteral("Map >>"), this);
    map->setObjectName(controlName(kMapButton));
    auto* recordsLabel = new QLabel(QStringLiteral("Records to import"), this);
    m_pRecords = new QLineEdit(QString::number(CPlanImport::kMaxRecords), this);
    m_pRecords->setObjectName(controlName(kRecordsEdit));
    // The validator still lets unfinished input such as an empty box stand, so OnOK checks the
    // number again.
    m_pRecords->setValidator(new QIntValidator(0, CPlanImport::kMaxRecords, m_pRecords));

    auto* pairsGroup = new QGroupBox(QStringLiteral("Mapping Information"), this);
    m_pPairs = new QListWidget(pairsGroup);
    m_pPairs->setObjectName(controlName(kPairList));
    m_pPairs->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (new QVBoxLayout(pairsGroup))->addWidget(m_pPairs);

    auto* middle = new QVBoxLayout;
    middle->addWidget(fieldLabel);
    middle->addWidget(m_pFields);
    middle->addWidget(map);
    middle->addStretch();
    middle->addWidget(recordsLabel);
    middle->addWidget(m_pRecords);

    auto* buttons = new DialogButtons(
        this, { .helpTopic = QStringLiteral("Importing Plan From Excel"), .helpId = kHelpButton }, [this] { OnOK(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(columnsGroup, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(pairsGroup, 0, 2);
    grid->addWidget(buttons, 1, 0, 1, 3);

    connect(map, &QPushButton::clicked, this, &CImportXLDlg::OnMap);
    connect(m_pPairs, &QListWidget::itemDoubleClicked, this, &CImportXLDlg::OnPairDblClk);
}

bool CImportXLDlg::loadWorkbook()
{
    workbook::ReadLimits limits;
    // Row 1 holds the headings; at most the import's number of rows follows it.
    limits.maxRows = CPlanImport::kMaxRecords + 1;
    limits.maxColumns = CImportMapping::kMaxColumns;
    QString error;
    // The dialog is not shown until loading has succeeded, so the reading is given the dialog's
    // parent as its window.
    CWorkbookReading reading(parentWidget());
    std::optional<workbook::Sheet> sheet = reading.read(m_strPath, limits, m_strXlsReader, &error);
    // Tested before the missing sheet, so that a cancelled reading ends without an error message.
    if (reading.cancelled())
        return false;
    if (!sheet) {
        showMessage(QStringLiteral("The workbook %1 could not be read: %2.").arg(m_strPath, error), PromptIcon::Error);
        return false;
    }
    m_sheet = std::move(*sheet);
    return true;
}

void CImportXLDlg::OnInitDialog()
{
    m_mapping.setHeadings(CImportMapping::headings(m_sheet));
    m_pColumns->clear();
    for (const SheetHeading& heading : m_mapping.headings()) {
        auto* item = new QListWidgetItem(heading.text, m_pColumns);
        item->setData(Qt::UserRole, heading.column);
    }
    m_pFields->clear();
    const QStringList& fields = CImportMapping::fieldNames();
    for (int i = 0; i < fields.size(); ++i)
        m_pFields->addItem(fields.at(i), i);
    // Works as an index because the fields were added in the order of their numbers. Task Name
    // comes first to hand since the import refuses to run without a pair for it.
    m_pFields->setCurrentIndex(importfield::kTaskName);
    m_mapping.AutoMap();
    refillPairs();
}

// Rebuilds the list in the order of m_mapping.pairs(), so a list row is also the index of its
// pair; OnPairDblClk depends on this.
void CImportXLDlg::refillPairs()
{
    m_pPairs->clear();
    for (const ImportPair& pair : m_mapping.pairs())
        m_pPairs->addItem(pair.text());
}

void CImportXLDlg::OnMap()
{
    // With no column selected currentRow() is -1 and goes to map as it is; the list is redrawn
    // only when map reports success.
    if (m_mapping.map(m_pColumns->currentRow(), m_pFields->currentIndex()))
        refillPairs();
}

void CImportXLDlg::OnPairDblClk()
{
    const int row = m_pPairs->currentRow();
    if (row < 0)
        return;
    m_mapping.unmap(row);
    refillPairs();
}

void CImportXLDlg::OnOK()
{
    bool ok = false;
    const int records = m_pRecords->text().toInt(&ok);
    // A count of 0 passes here: CPlanImport::run answers it with its own message and keeps the
    // dialog open.
    if (!ok || records < 0 || records > CPlanImport::kMaxRecords) {
        showMessage(QStringLiteral("Please enter an integer between 0 and %1.").arg(CPlanImport::kMaxRecords),
            PromptIcon::Information);
        return;
    }
    CPlanImport::Next next;
    {
        WaitCursor wait;
        next = CPlanImport::run(m_sheet, m_mapping.pairs(), records);
    }
    // Close does not mean that tasks were imported: run also returns it when a server call fails.
    // StayOpen is for what the user can change here, such as the count, a missing Task Name pair
    // or an unreadable cell.
    if (next == CPlanImport::Next::Close)
        accept();
}

} // namespace dravik
