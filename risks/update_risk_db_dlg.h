#pragma once

#include "risks/risk_database_editor.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace dravik {

class Session;

// "Update Risk Database" (dialog 345): the project's risks in a grid, with one empty row below the
// last; risks are added, edited (double click), removed and imported here and stored at Update.
class CUpdateRiskDbDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit CUpdateRiskDbDlg(const Session& session, QWidget* parent = nullptr, bool load = true);

    // What Add, Edit and Import ask the user; tests answer them. Each gives nullopt/empty on Cancel.
    std::function<std::optional<CRiskRecord>(const CRiskRecord&)> askRisk;
    std::function<QList<CRiskRecord>()> askImport;
    std::function<QString(const QString& defaultName)> askExportPath;

    void OnAddRisk();
    void OnRemoveRisk();
    void OnImportRisk();
    void OnExportRisk();
    void onEditRow(int row);
    void OnUpdate();

    RiskDatabaseEditor& editor() { return m_editor; }
    QTableWidget* grid() const { return m_grid; }
    void refill();

private:
    const Session& m_session;
    RiskDatabaseEditor m_editor;
    QTableWidget* m_grid;
};

} // namespace dravik
