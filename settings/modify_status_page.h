#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace dravik {

// The "Modify Status" page of the Templates sheet: the response template, the comment every status
// change starts with, in one multi-line edit.
class CModifyStatusPpg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 106;

    explicit CModifyStatusPpg(QWidget* parent = nullptr);

    QString m_strText;
    // Moves m_strText into the edit (false) or the edit's text into it (true).
    void updateData(bool save);
    QPlainTextEdit* edit() const { return m_edit; }

    // The page comes up: no text stays selected, so a first key press can't replace it all.
    void OnSetActive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropSelection();

    QPlainTextEdit* m_edit;
    QString m_shown;
};

} // namespace dravik
