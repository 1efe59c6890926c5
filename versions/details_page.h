#pragma once

#include "versions/project_page.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dravik {

// "Details" (dialog 422): the problem-tracking project the plan is tied to, the team sizes, and the
// assumptions and other information, which grow by notes.
class CDetailsPage : public CProjectPage {
    Q_OBJECT
public:
    // projects: the server's project list; nullopt when it could not be read.
    CDetailsPage(const CProjectInfo& info, bool mayEdit, const std::optional<QList<ProjectDetailsRecord>>& projects,
        QWidget* parent = nullptr);

    void store(CProjectInfo& info) const override;

    void onUpdateAssumption();
    void onUpdateOtherInformation();

    QComboBox* defectCombo() const { return m_defect; }
    QPlainTextEdit* assumptionsEdit() const { return m_assumptionsEdit; }
    QPlainTextEdit* otherInformationEdit() const { return m_otherEdit; }
    QLineEdit* maximumEdit() const { return m_maximum; }
    QLineEdit* minimumEdit() const { return m_minimum; }
    QPushButton* updateAssumption() const { return m_updateAssumption; }
    QPushButton* updateOtherInformation() const { return m_updateOther; }

private:
    QString m_assumptions;
    QString m_otherInformation;
    bool m_defectChosen = false;
    QComboBox* m_defect;
    QPlainTextEdit* m_assumptionsEdit;
    QPlainTextEdit* m_otherEdit;
    QLineEdit* m_maximum;
    QLineEdit* m_minimum;
    QPushButton* m_updateAssumption;
    QPushButton* m_updateOther;
};

} // namespace dravik
