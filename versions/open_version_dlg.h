#pragma once

#include "versions/open_version_flow.h"
#include "versions/wait_box.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace dravik {

class COpenProject;

// "Open Version" (dialog 162): the project's versions, one of which replaces the project's tasks on
// the server; versions can be deleted here too.
class COpenVersionDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    // The versions of that project's plan; a save before the open saves it.
    explicit COpenVersionDlg(COpenProject& project, QWidget* parent = nullptr);

    // Lists the versions; false when there are none (the user has been told).
    bool initialise();
    int exec() override;

    void onOpen();
    void onDelete();

    const OpenVersionFlow& flow() const { return m_flow; }
    QComboBox* versionsCombo() const { return m_versions; }
    QLineEdit* description() const { return m_description; }
    QLineEdit* createdOn() const { return m_createdOn; }
    QLineEdit* lastSaved() const { return m_lastSaved; }

private:
    void listNames();
    void showChosenVersion();

    CWaitBox m_wait;
    OpenVersionFlow m_flow;
    QComboBox* m_versions;
    QLineEdit* m_description;
    QLineEdit* m_createdOn;
    QLineEdit* m_lastSaved;
};

} // namespace dravik
