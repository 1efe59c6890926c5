#pragma once

#include "projectinfo/phase_edit.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace dravik {

class CDocPropertiesDlg;

// "Add Phase": a phase's name, reviewers and documents. It works on a copy of the phase (PhaseEdit),
// which its owner takes over only after "set"; Cancel leaves the phase as it was, documents too.
class CAddPhaseDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 386;
    static const QString kSelectToModify;
    static const QString kSelectToDelete;

    // addMode: a new phase (its name may be typed); otherwise the given phase, whose name is fixed.
    CAddPhaseDlg(bool addMode, PhaseEdit edit, QWidget* parent = nullptr);

    bool isAddMode() const { return m_addMode; }
    const PhaseEdit& edit() const { return m_edit; }
    QLineEdit* nameBox() const { return m_edName; }
    QPlainTextEdit* reviewersBox() const { return m_edReviewers; }
    QTableWidget* documentGrid() const { return m_grid; }

    // How the document dialog is run; tests answer it in place of a user.
    using RunDocDialog = std::function<bool(CDocPropertiesDlg&)>;
    void setRunDocDialog(RunDocDialog run) { m_runDocDialog = std::move(run); }

public slots:
    void onAddDocument();
    void onModifyDocument();
    void onDeleteDocument();
    void onSet();

private:
    void fillGrid();
    // The document of the grid's current row; -1 when the row shows none.
    int currentDocument() const;

    bool m_addMode;
    PhaseEdit m_edit;
    QLineEdit* m_edName;
    QPlainTextEdit* m_edReviewers;
    QTableWidget* m_grid;
    RunDocDialog m_runDocDialog;
};

} // namespace dravik
