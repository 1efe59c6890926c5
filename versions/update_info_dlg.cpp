/*
 * Shows stored text above an empty edit for a new note, and closes with Accepted only when the
 * note fits the limit. Text passes through forDisplay() on its way in and forStorage() on its way
 * out, so the edits work with "\n" while the caller gets "\r\n".
 */
#include "versions/update_info_dlg.h"

#include "core/prompt.h"
#include "shell/dialog_buttons.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dravik {

const QString CUpdateInfoDlg::kCaption = QStringLiteral("Update Information");
const QString CUpdateInfoDlg::kNoteTooLong = QStringLiteral("The new information can hold at most %1 characters");

CUpdateInfoDlg::CUpdateInfoDlg(const QString& current, int limit, QWidget* parent)
    : QDialog(parent)
    , m_limit(limit)
{
    setObjectName(QStringLiteral("376"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current Information"), this));
    m_current = new QPlainTextEdit(this);
    m_current->setObjectName(QStringLiteral("1147"));
    m_current->setReadOnly(true);
    m_current->setPlainText(forDisplay(current));
    layout->addWidget(m_current);
    layout->addWidget(new QLabel(QStringLiteral("New Information"), this));
    m_new = new QPlainTextEdit(this);
    m_new->setObjectName(QStringLiteral("1144"));
    layout->addWidget(m_new);
    layout->addWidget(
        new DialogButtons(this, { .accept = QStringLiteral("Update"), .cancel = {} }, [this] { OnUpdate(); }));
    m_new->setFocus();
}

QString CUpdateInfoDlg::newInformation() const
{
    return forStorage(m_new->toPlainText());
}

void CUpdateInfoDlg::OnUpdate()
{
    // The stored form is measured, where each line break counts as two characters: with a limit of
    // 10, "abcd", a break and "efghi" is 10 as typed but 11 as stored, and is refused.
    if (m_limit > 0 && newInformation().size() > m_limit) {
        showMessage(kNoteTooLong.arg(m_limit), PromptIcon::Information);
        // Returning without accept() keeps the dialog open with the note still in it.
        return;
    }
    accept();
}

QString CUpdateInfoDlg::forDisplay(const QString& stored)
{
    QString text = stored;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString CUpdateInfoDlg::forStorage(const QString& typed)
{
    // Going through "\n" first keeps a "\r\n" already in the text from becoming "\r\r\n".
    QString text = forDisplay(typed);
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace dravik
