/*
 * Routes a text question by its caption: the comment caption opens the comment box, and other
 * captions go to the fallback prompt.
 */
#include "calendar/holiday_comment_prompt.h"

#include "calendar/calendar_editor.h"
#include "calendar/holiday_comment_dlg.h"

namespace dravik {

std::optional<QString> HolidayCommentPrompt::askText(
    const QString& caption, const QString& label, const QString& initial)
{
    if (caption != CalendarEditor::kCommentCaption)
        return m_fallback.askText(caption, label, initial);
    CHolidayCommentDlg dlg;
    dlg.m_strPrompt = label;
    dlg.m_strComment = initial;
    // No value means cancelled, as distinct from an accepted empty text.
    if (dlg.exec() == QDialog::Rejected)
        return std::nullopt;
    return dlg.m_strComment;
}

} // namespace dravik
