/*
 * Collects a manager's id, name, daily cost and e-mail in four edit boxes. Keys typed into the ID
 * and Cost boxes pass through the event filter first, which swallows the characters the rules
 * refuse. On acceptance the texts go to NewManagerRules, and the public result members are filled
 * only when no fault comes back, so they are to be read after an accepted dialog.
 */
#include "resources/new_manager_dlg.h"

#include "core/prompt.h"
#include "core/text/tagged_text.h"
#include "resources/information_page_rules.h"
#include "resources/new_manager_rules.h"
#include "shell/dialog_buttons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace dravik {

CNewManagerDlg::CNewManagerDlg(QWidget* parent)
    : QDialog(parent)
    , m_id(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_cost(new QLineEdit(this))
    , m_email(new QLineEdit(this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("New Manager"));
    m_id->setObjectName(QStringLiteral("1145"));
    m_id->setMaxLength(14);
    m_name->setObjectName(QStringLiteral("1004"));
    m_name->setMaxLength(49);
    m_cost->setObjectName(QStringLiteral("1040"));
    m_cost->setAlignment(Qt::AlignRight);
    m_cost->setText(QStringLiteral("0"));
    m_email->setObjectName(QStringLiteral("1184"));
    m_email->setMaxLength(49);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID :"), m_id);
    form->addRow(QStringLiteral("Name :"), m_name);
    auto* cost = new QHBoxLayout;
    cost->addWidget(m_cost);
    cost->addWidget(new QLabel(QStringLiteral("/ Per Day"), this));
    form->addRow(QStringLiteral("Cost :"), cost);
    form->addRow(QStringLiteral("e-mail :"), m_email);
    auto* buttons = new DialogButtons(this, {});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Only these two boxes restrict typing; the name and e-mail are judged in accept().
    m_id->installEventFilter(this);
    m_cost->installEventFilter(this);
}

// A fault keeps the dialog open, puts the focus in the box to correct and leaves the result
// members as they were.
void CNewManagerDlg::accept()
{
    const double cost = TaggedText::toDouble(m_cost->text().trimmed());
    const auto fault = NewManagerRules::check(m_id->text(), m_name->text(), cost, m_email->text());
    if (fault) {
        showMessage(fault->message, PromptIcon::Information);
        QLineEdit* focus = fault->focus == NewManagerRules::kId ? m_id
            : fault->focus == NewManagerRules::kName            ? m_name
            : fault->focus == NewManagerRules::kCost            ? m_cost
                                                                : m_email;
        focus->setFocus();
        return;
    }
    // Stored without leading blanks, the same form that check() judged.
    m_strId = NewManagerRules::trimmedId(m_id->text());
    m_strName = m_name->text();
    m_dCostPerDay = cost;
    m_strEmail = m_email->text();
    QDialog::accept();
}

// Returning true swallows the key before the box sees it; false lets it through.
bool CNewManagerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_id && watched != m_cost))
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_id) {
        // The ID box knows no editing keys but Backspace.
        switch (key->key()) {
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
            return true;
        default:
            break;
        }
        // Keys without printable text pass, so Backspace works although its text is a control
        // character; only a printable character is put to the rules.
        const QString text = key->text();
        return !text.isEmpty() && text.front().isPrint() && NewManagerRules::idRefuses(text.front());
    }
    // Left and Right carry no text, and the test at the end swallows every key without text, Home
    // and End among them. The editing keys this box must keep are therefore let through first.
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    return text.isEmpty() || !InformationPageRules::costAccepts(text.front(), m_cost->text());
}

} // namespace dravik
