#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "mail/mail_customize_flow.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace dravik {
class CRtfEditCtrl;
class Session;
class RichTextFormatBar;
} // namespace dravik

namespace dravik::mail {

class CMacroListDlg;

// "Tembrel - Mail Customization": the subject and formatted body of each kind of mail the server
// sends, and the project's signature, stored on the server or kept as template files.
class CMailCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    // The context menu's commands.
    static constexpr int kCutId = 32947, kCopyId = 32948, kPasteId = 32949, kSelectAllId = 32944;
    static constexpr int kExportId = 32950;

    explicit CMailCustomizeDlg(const Session& session, QWidget* parent = nullptr);
    ~CMailCustomizeDlg() override;

    // Asks where Export As Template writes (proposed path, filter); empty when cancelled.
    using FileChooser = std::function<QString(const QString& proposed, const QString& filter)>;
    void setExportFileChooser(FileChooser chooser) { m_chooseExportFile = std::move(chooser); }

    // What the controls run.
    void onSelchangeType(int row);
    void onSetMailTemplate();
    bool onTemplateListOpening(); // false: the list stays closed
    void onSelchangeTemplate(int index);
    void onExportAsTemplate();
    void onMacroButton();
    void insertMacro(const QString& code);
    // The editor's context menu for the chosen type, not yet shown.
    std::unique_ptr<QMenu> createContextMenu();

    QComboBox* typeBox() const { return m_typeBox; }
    QComboBox* templateBox() const { return m_templateBox; }
    QLineEdit* subjectEdit() const { return m_subject; }
    CRtfEditCtrl* editor() const { return m_editor; }
    RichTextFormatBar* formatBar() const { return m_bar; }
    QPushButton* macroButton() const { return m_macroButton; }
    QPushButton* setButton() const { return m_setButton; }
    CMacroListDlg* macroList() const { return m_macroList.get(); }

private:
    int selectedRow() const;
    void enableEditor(bool on);
    void closeMacroList();
    void showContextMenu(const QPoint& at);
    void loadHtml(const QString& html);
    bool stopped(CustomizeStop stop);

    const Session& m_session;
    QComboBox* m_typeBox;
    QComboBox* m_templateBox;
    QLineEdit* m_subject;
    CRtfEditCtrl* m_editor;
    RichTextFormatBar* m_bar;
    QPushButton* m_setButton;
    QPushButton* m_macroButton;
    std::unique_ptr<CMacroListDlg> m_macroList;
    FileChooser m_chooseExportFile;
    std::optional<QString> m_read; // the chosen row's template as read or last stored
};

} // namespace dravik::mail
