#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dravik {

// "Import Resource Information": opens a resource file, lists the resources the user may bring in
// with a check box each, and hands back the parts of the file and the ids ticked.
class CImportResourceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 311;

    CImportResourceDlg(int viewerRole, QWidget* parent = nullptr);

    // Reads a file as Open File does once a path was chosen.
    void openFile(const QString& path);

    const QString& resourcePart() const { return m_resourcePart; }
    const QString& costPart() const { return m_costPart; }
    const QStringList& chosenIds() const { return m_chosenIds; }

    QListWidget* list() const { return m_list; }
    QCheckBox* importAllBox() const { return m_importAll; }
    QLineEdit* pathEdit() const { return m_path; }

    void accept() override;

private:
    void OnOpenFile();
    void OnImportAll();
    void onListChange();

    int m_role;
    QString m_resourcePart;
    QString m_costPart;
    QStringList m_chosenIds;
    QListWidget* m_list;
    QLineEdit* m_path;
    QCheckBox* m_importAll;
};

} // namespace dravik
