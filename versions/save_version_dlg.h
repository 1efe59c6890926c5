#pragma once

#include "versions/save_version_flow.h"
#include "versions/wait_box.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dravik {

class COpenProject;

// "Save Project Plan" (dialog 161): the plan on the server saved as the baseline, as a new version
// or over an existing one.
class CSaveVersionDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit CSaveVersionDlg(COpenProject& project, QWidget* parent = nullptr);

    // Reads the versions and sets the controls up; false when the versions can't be read.
    bool initialise();
    // Ends with Rejected at once when the versions can't be read.
    int exec() override;

    // The OK button: saves and ends with Accepted, or stays open.
    void OnOK();

    int saveKind() const { return m_nSaveKind; }
    QRadioButton* kindButton(int kind) const;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QComboBox* versionsCombo() const { return m_versions; }
    QLineEdit* shownDescription() const { return m_shownDescription; }
    QLineEdit* createdOn() const { return m_createdOn; }
    QLineEdit* lastSaved() const { return m_lastSaved; }

private:
    void chooseKind(int kind);
    void showChosenVersion();

    CWaitBox m_wait;
    SaveVersionFlow m_flow;
    int m_nSaveKind = -1;
    QButtonGroup* m_kinds;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QComboBox* m_versions;
    QLineEdit* m_shownDescription;
    QLineEdit* m_createdOn;
    QLineEdit* m_lastSaved;
};

} // namespace dravik
