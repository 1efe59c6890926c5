/*
 * Shows a prompt above a one-line edit and moves text between the public strings and the widgets.
 * The caller sets both strings before the box is shown, showing copies them into the widgets, and
 * a successful accept writes the edited comment back.
 */
#include "calendar/holiday_comment_dlg.h"

#include "calendar/calendar_editor.h"
#include "calendar/holiday_book.h"
#include "core/text/holiday_calendar_text.h"
#include "core/prompt.h"
#include "shell/dialog_buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

CHolidayCommentDlg::CHolidayCommentDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("198"));
    setWindowTitle(CalendarEditor::kCommentCaption);
    m_pPrompt = new QLabel(QStringLiteral("Enter Comments For the Holiday that you have selected"), this);
    m_pPrompt->setObjectName(QStringLiteral("1145"));
    m_pPrompt->setTextFormat(Qt::PlainText);
    m_pPrompt->setAlignment(Qt::AlignCenter);
    m_pPrompt->setWordWrap(true);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("1121"));
    m_pEdit->setMaxLength(HolidayBook::kCommentLimit);
    auto* buttons = new DialogButtons(this, {});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPrompt);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void CHolidayCommentDlg::showEvent(QShowEvent* event)
{
    // Filled here and not in the constructor, because the caller sets the strings only after
    // constructing the box.
    m_pPrompt->setText(m_strPrompt);
    m_pEdit->setText(m_strComment);
    QDialog::showEvent(event);
}

void CHolidayCommentDlg::accept()
{
    const QString comment = m_pEdit->text().left(HolidayBook::kCommentLimit);
    // A comment with a fault keeps the box open with the typed text intact; m_strComment is
    // assigned only after this test, so it still holds the earlier value.
    if (const auto fault = HolidayCalendarText::commentFault(comment)) {
        showMessage(fault->message(), PromptIcon::Information);
        m_pEdit->setFocus();
        return;
    }
    m_strComment = comment;
    QDialog::accept();
}

} // namespace dravik
