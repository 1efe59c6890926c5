#pragma once

#include <QDialog>
#include <QString>

#include "core/prompt.h"

class QLabel;
class QLineEdit;

namespace dravik {

// The small box that asks for a new holiday's comment under the question the command sets.
class CHolidayCommentDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHolidayCommentDlg(QWidget* parent = nullptr);

    QString m_strPrompt;
    QString m_strComment;

    void showEvent(QShowEvent* event) override;
    void accept() override;

    QLineEdit* commentEdit() const { return m_pEdit; }

private:
    QLabel* m_pPrompt = nullptr;
    QLineEdit* m_pEdit = nullptr;
};

// While the calendar editor runs, its comment questions are asked in the comment box; every other
// question goes to the prompt that was there before.
class HolidayCommentPrompt : public Prompt {
public:
    explicit HolidayCommentPrompt(Prompt& fallback)
        : m_fallback(fallback)
    {
    }
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon) override
    {
        return m_fallback.message(caption, text, buttons, icon);
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override;

private:
    Prompt& m_fallback;
};

} // namespace dravik
