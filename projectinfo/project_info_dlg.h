#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

namespace dravik {

class COpenProject;
class Session;

class CRtfEditCtrl;
class RichTextFormatBar;

// "Project Information": the project's free information document. Managers, and leaders whom the
// project lets modify the plan, edit and store it; everyone may save a copy as a file.
class CProjectInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 382;
    static const QString kCouldNotGet;
    static const QString kSaved;
    static const QString kCouldNotSet;
    static const QString kCouldNotWriteFile;

    // The information document of that project.
    CProjectInfoDlg(const COpenProject& project, const Session& session, QWidget* parent = nullptr);

    // Reads the document; false, after saying why, when it can't be read (the dialog isn't shown).
    bool load();
    // Load, then run modally.
    int run();

    CRtfEditCtrl* editor() const { return m_editor; }
    RichTextFormatBar* formatBar() const { return m_bar; }
    QPushButton* saveButton() const { return m_btnSave; }
    QPushButton* saveAsFileButton() const { return m_btnSaveAs; }

    // How the copy's path is asked for; tests answer it in place of a user.
    void setAskFilePath(std::function<QString(const QString& proposed)> ask) { m_askFilePath = std::move(ask); }

public slots:
    void onSaveInformation();
    void onSaveAsFile();

private:
    const COpenProject& m_project;
    const Session& m_session;
    CRtfEditCtrl* m_editor;
    RichTextFormatBar* m_bar;
    QPushButton* m_btnSave;
    QPushButton* m_btnSaveAs;
    QString m_read; // the document as read, for the merge with what the server holds
    QString m_shownAsRead; // the editor's rich text right after the read
    std::function<QString(const QString&)> m_askFilePath;
};

} // namespace dravik
