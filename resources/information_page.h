#pragma once

#include "resources/information_page_rules.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace dravik {

// The resource sheet's "Information" page: identity, kind, type, availability, sharing, cost and
// mail address of one resource. It shows an InformationPageState and reads it back; the rules are
// InformationPageRules'.
class CInformationPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 426;

    CInformationPage(const InformationPageState& state, int role, QWidget* parent = nullptr);

    // The controls read into the state.
    InformationPageState state() const;
    // Shows the first fault in a box and focuses its box; true when the page may be left.
    bool validate(const QStringList& otherIds);
    void focusField(InformationPageState::Field field);

    QLineEdit* idEdit() const { return m_id; }
    QLineEdit* nameEdit() const { return m_name; }
    QRadioButton* humanButton() const { return m_human; }
    QRadioButton* materialButton() const { return m_material; }
    QComboBox* typeList() const { return m_type; }
    QLineEdit* availabilityEdit() const { return m_availability; }
    QCheckBox* sharableBox() const { return m_sharable; }
    QLineEdit* costEdit() const { return m_cost; }
    QComboBox* unitList() const { return m_unit; }
    QLineEdit* emailEdit() const { return m_email; }
    QLabel* unitsLabel() const { return m_unitsLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState(const InformationPageState& state);
    void OnHumanResource();
    void OnMaterialResource();
    void OnSharable();

    int m_role;
    InformationPageState m_state;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QRadioButton* m_human;
    QRadioButton* m_material;
    QComboBox* m_type;
    QLineEdit* m_availability;
    QLabel* m_unitsLabel;
    QCheckBox* m_sharable;
    QLineEdit* m_cost;
    QComboBox* m_unit;
    QLineEdit* m_email;
};

} // namespace dravik
