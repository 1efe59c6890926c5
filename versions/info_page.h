/*
 * Declares a page that works on its own copies: the constructor only reads the project it is
 * given, and edits and notes stay in the page until store() writes them into a CProjectInfo.
 */
#pragma once

#include "versions/project_page.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dravik {

// "Information" (dialog 421): id, name, type and status; scope and purpose grow by notes.
class CInfoPage : public CProjectPage {
    Q_OBJECT
public:
    CInfoPage(const CProjectInfo& info, bool mayEdit, QWidget* parent = nullptr);

    void store(CProjectInfo& info) const override;

    void onUpdateScope();
    void onUpdatePurpose();

    QLineEdit* idEdit() const { return m_id; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* typeEdit() const { return m_type; }
    QLineEdit* statusEdit() const { return m_status; }
    QPlainTextEdit* scopeEdit() const { return m_scopeEdit; }
    QPlainTextEdit* purposeEdit() const { return m_purposeEdit; }
    QPushButton* updateScope() const { return m_updateScope; }
    QPushButton* updatePurpose() const { return m_updatePurpose; }

private:
    // The texts store() hands on; the boxes of the same names display them.
    QString m_scope;
    QString m_purpose;
    // The widgets become children of the page, which deletes them; these pointers do not own them.
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_type;
    QLineEdit* m_status;
    QPlainTextEdit* m_scopeEdit;
    QPlainTextEdit* m_purposeEdit;
    QPushButton* m_updateScope;
    QPushButton* m_updatePurpose;
};

} // namespace dravik
