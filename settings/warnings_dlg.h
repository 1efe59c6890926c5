#pragma once

#include <QDialog>

#include "settings/warning_settings.h"

class QCheckBox;
class QLineEdit;

namespace dravik {

// "Tembrel - Warning Messages": the project's three task warnings, read from the server when the
// dialog opens and written back on "Set Warnings".
class CWarningsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 203;
    static const QString kCaption;

    explicit CWarningsDlg(QWidget* parent = nullptr);

    // Reads the settings from the server into the controls (the defaults, edits disabled, when it can't).
    void load();
    // The controls' values.
    WarningSettings settings() const;
    void setSettings(const WarningSettings& settings);

    QCheckBox* box(int id) const;
    QLineEdit* daysBeforeEndEdit() const { return m_edDays1; }
    QLineEdit* inactiveDaysEdit() const { return m_edDays2; }

    // "Set Warnings": a day count out of range keeps the dialog open.
    void OnOK();

private:
    void updateEdits();

    QCheckBox* m_chk1;
    QCheckBox* m_chk2;
    QCheckBox* m_chk3;
    QLineEdit* m_edDays1;
    QLineEdit* m_edDays2;
};

} // namespace dravik
