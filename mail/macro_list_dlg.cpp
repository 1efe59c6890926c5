/*
 * Shows a read-only list of the macros one mail type offers, rebuilt whenever the owner passes a
 * new type number.
 */
#include "mail/macro_list_dlg.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "mail/mail_templates.h"

namespace dravik::mail {

CMacroListDlg::CMacroListDlg(QWidget* parent)
    : QDialog(parent)
    , m_list(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Customize Mail Macro list"));
    m_list->setObjectName(QStringLiteral("1121"));
    m_list->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(260, 300);
}

void CMacroListDlg::onMailType(int number)
{
    // Numbers count from 1 but macroEnabled takes rows from 0, so number 1 asks about row 0.
    QStringList lines;
    for (const MacroCommand& m : macroCommands())
        if (macroEnabled(number - 1, m.code))
            lines << QString::fromLatin1(m.text);
    m_list->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace dravik::mail
