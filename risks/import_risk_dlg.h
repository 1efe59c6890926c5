#pragma once

#include "risks/risk_import_list.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;

namespace dravik {

class Session;

// "Import Risk Database" (dialog 338): the risks of a risk file with a check box each; the checked
// ones are handed to the opener.
class CImportRiskDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit CImportRiskDlg(const Session& session, QWidget* parent = nullptr);

    // Shows the risks of the file at path; a refused file keeps what was shown.
    bool openPath(const QString& path);
    void OnImportAll();
    void onImport();

    // The chosen risks after Import.
    const QList<CRiskRecord>& result() const { return m_result; }

    QListWidget* list() const { return m_list; }
    QCheckBox* importAll() const { return m_all; }

private:
    const Session& m_session;
    void OnOpenFile();
    void onItemChanged();

    RiskImportList m_entries;
    QList<CRiskRecord> m_result;
    QPlainTextEdit* m_path;
    QListWidget* m_list;
    QCheckBox* m_all;
};

} // namespace dravik
