#pragma once

#include "risks/risk_log_rows.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QTableWidget;

namespace dravik {

class Session;

// "Risk's Occured" (dialog 341): the risk log, a block of rows per event; a double click shows a
// row's details, Save As writes the log as an HTML page.
class CRiskLogDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit CRiskLogDlg(const Session& session, QWidget* parent = nullptr, bool load = true);

    void fill(const QList<RiskLogEvent>& events);
    // The text a double click on a cell shows; empty where nothing opens.
    QString detailsAt(int row, int column) const;

    std::function<void(const QString& text)> showDetails;
    std::function<QString(const QString& defaultName)> askSavePath;

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* total() const { return m_total; }

private:
    const Session& m_session;
    QList<RiskLogRows::Row> m_rows;
    QTableWidget* m_grid;
    QLineEdit* m_total;
};

// The details of one row of the risk log (dialog 379).
class CRiskLogTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRiskLogTextDlg(const QString& text, QWidget* parent = nullptr);
};

} // namespace dravik
