#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace dravik {

class CModifyStatusPpg;

// The "Templates" sheet: one "Modify Status" page, OK labelled "Apply", Cancel and Help, and no
// Apply Now button of its own.
class CTemplatePps : public QDialog {
    Q_OBJECT
public:
    CTemplatePps(const QString& caption, QWidget* parent = nullptr);

    CModifyStatusPpg& page() const { return *m_page; }
    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* m_tabs;
    CModifyStatusPpg* m_page;
    QPushButton* m_ok;
};

} // namespace dravik
