#pragma once

#include "core/model/phase_record.h"
#include "projectinfo/phase_book.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

#include <functional>

class QPushButton;
class QTableWidget;

namespace dravik {

class COpenProject;
class Session;

class CAddPhaseDlg;
class CRtfEditCtrl;
class RichTextFormatBar;

// "Documents": the project's phases with their reviewers and documents, and free notes, all kept in
// one reserved record. Changes stay in the dialog until Save; closing with changes asks first.
class CPhasesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 384;
    static const QString kSaved;
    static const QString kNotSaved;
    static const QString kSelectToModify;
    static const QString kSelectToDelete;
    static const QString kDeleteQuestion; // %1: the phase's name
    static const QString kSaveChangesQuestion;

    // The phases of that project; their page carries its information.
    CPhasesDlg(COpenProject& project, const Session& session, QWidget* parent = nullptr);

    // Reads the record and fills the dialog. An unreadable record is told by name with its reason and
    // leaves the dialog empty with Save disabled; false then.
    bool load();
    // Load, then run modally.
    int run();

    const PhaseBook& book() const { return m_book; }
    bool hasUnsavedChanges() const;
    QTableWidget* grid() const { return m_grid; }
    CRtfEditCtrl* notes() const { return m_editor; }
    RichTextFormatBar* formatBar() const { return m_bar; }

    // Test seams: how the phase dialog is run, where the report goes, and the report's clock.
    using RunPhaseDialog = std::function<bool(CAddPhaseDlg&)>;
    void setRunPhaseDialog(RunPhaseDialog run) { m_runPhaseDialog = std::move(run); }
    void setAskSavePath(std::function<QString(const QString& proposed)> ask) { m_askSavePath = std::move(ask); }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

public slots:
    void onAddPhase();
    void onModifyPhase();
    void onDeletePhase();
    // True when the server stored the phases and notes.
    bool onSave();
    void OnSaveAs();
    void reject() override;

private:
    COpenProject& m_project;
    const Session& m_session;
    void fillGrid();
    // The serial number in the current row's first column; 0 when it shows none.
    int currentSerial() const;

    PhaseBook m_book;
    PhaseDatabase m_read; // as read or last stored, for the merge with what the server holds
    bool m_readOk = false;
    QString m_notesAsRead; // the editor's rich text right after the read or the last save
    QPushButton* m_saveButton = nullptr;
    QList<QPushButton*> m_editButtons; // Add Phase, Modify, Delete
    CRtfEditCtrl* m_editor;
    RichTextFormatBar* m_bar;
    QTableWidget* m_grid;
    RunPhaseDialog m_runPhaseDialog;
    std::function<QString(const QString&)> m_askSavePath;
    std::function<QDateTime()> m_now;
};

} // namespace dravik
