#pragma once

#include "exchange/import_mapping.h"
#include "platform/workbook/workbook_sheet.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace dravik {

// "Import from XL": pairs the columns of a workbook's first sheet with task fields and, on OK,
// imports the rows as new tasks of the project.
class CImportXLDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumnList = 1131;
    static constexpr int kFieldBox = 1132;
    static constexpr int kPairList = 1134;
    static constexpr int kRecordsEdit = 1135;
    static constexpr int kMapButton = 1137;
    static constexpr int kHelpButton = 1003;

    CImportXLDlg(const QString& workbookPath, QWidget* parent = nullptr);

    // Reads the workbook in the background (CWorkbookReading); a file that can't be read is
    // reported, and the dialog must not be shown then nor after Cancel while it was read.
    bool loadWorkbook();
    // The .xls reader program; the one beside the program unless set.
    void setXlsReader(const QString& program) { m_strXlsReader = program; }
    // Offers the headings and the fields and pairs the known headings.
    void OnInitDialog();

    void OnMap();
    void OnPairDblClk();
    // Runs the import; the dialog closes unless the import asks for a correction.
    void OnOK();

    const CImportMapping& mapping() const { return m_mapping; }
    QListWidget* columnList() const { return m_pColumns; }
    QComboBox* fieldBox() const { return m_pFields; }
    QListWidget* pairList() const { return m_pPairs; }
    QLineEdit* recordsEdit() const { return m_pRecords; }

private:
    void refillPairs();

    QString m_strPath;
    QString m_strXlsReader;
    workbook::Sheet m_sheet;
    CImportMapping m_mapping;
    QListWidget* m_pColumns = nullptr;
    QComboBox* m_pFields = nullptr;
    QListWidget* m_pPairs = nullptr;
    QLineEdit* m_pRecords = nullptr;
};

} // namespace dravik
