/*
 * Gives the sheet's pages their shared way of extending a text: ask for a note, append it with its
 * date, show the result. The clock and the question are replaceable functions, preset here to the
 * system date and a modal CUpdateInfoDlg.
 */
#include "versions/project_page.h"

#include "versions/update_info_dlg.h"

#include <QPlainTextEdit>

namespace dravik {

CProjectPage::CProjectPage(QWidget* parent)
    : QWidget(parent)
    , m_today([] { return QDate::currentDate(); })
    , m_askNote([this](const QString& current, int limit) -> std::optional<QString> {
        CUpdateInfoDlg dlg(current, limit, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.newInformation();
    })
{
}

QPlainTextEdit* CProjectPage::noteEdit(const char* id)
{
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setReadOnly(true);
    // Notes grow through their Update button; a click still selects a text to copy.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

void CProjectPage::addNote(ProjectDetailsRules::NoteField field, QString& text, QPlainTextEdit* shown)
{
    const std::optional<QString> note = m_askNote(text, ProjectDetailsRules::noteLimit(field));
    if (!note)
        return;
    // The text is extended in place, so a second note is asked for with, and appended after, the
    // first. Only the edit receives the display form.
    text = ProjectDetailsRules::withNote(text, field, *note, m_today());
    showText(shown, text);
}

void CProjectPage::showText(QPlainTextEdit* edit, const QString& text)
{
    edit->setPlainText(CUpdateInfoDlg::forDisplay(text));
}

} // namespace dravik
