#include "settings/modify_status_page.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace dravik {

CModifyStatusPpg::CModifyStatusPpg(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit(this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Modify Status"));
    m_edit->setObjectName(QStringLiteral("1005"));
    m_edit->setTabChangesFocus(true);
    m_edit->setMinimumSize(430, 300);
    m_edit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
}

void CModifyStatusPpg::updateData(bool save)
{
    if (!save) {
        m_edit->setPlainText(m_strText);
        m_shown = m_edit->toPlainText();
        return;
    }
    // The edit keeps line breaks as "\n" whatever the template held: an untouched text goes back
    // exactly as it came, an edited one with the "\r\n" breaks the templates are written with.
    const QString text = m_edit->toPlainText();
    if (text == m_shown)
        return;
    m_strText = text;
    m_strText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void CModifyStatusPpg::dropSelection()
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void CModifyStatusPpg::OnSetActive()
{
    dropSelection();
}

bool CModifyStatusPpg::eventFilter(QObject* watched, QEvent* event)
{
    // Tabbing in may select the text after this; dropping it once more when the focus has settled
    // keeps the caret where it was.
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        dropSelection();
        QTimer::singleShot(0, m_edit, [this] { dropSelection(); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dravik
