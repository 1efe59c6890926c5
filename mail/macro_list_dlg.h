#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace dravik::mail {

// "Customize Mail Macro list": a small window beside the mail customization that lists the macros
// the chosen mail type offers, so they can be looked up while the template is written.
class CMacroListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMacroListDlg(QWidget* parent = nullptr);

    // The mail type's number, 1 to 7 (the type list's row + 1).
    void onMailType(int number);

    QPlainTextEdit* list() const { return m_list; }

private:
    QPlainTextEdit* m_list;
};

} // namespace dravik::mail
