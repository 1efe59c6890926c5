/*
 * A single-shot timer started on construction rejects the dialog that is modal when it fires,
 * keeping its focused line edit's text. runUntil pumps events and stops early once that timer is
 * spent.
 */
#include "tests/plan/sheet_give_up.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

namespace plantest {

SheetGiveUp::SheetGiveUp(int allowedMs)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!sheet)
            return;
        const auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A focus elsewhere gives an empty string, not a null one, since null means no sheet was
        // given up.
        m_leftOpen = field ? field->text() : QStringLiteral("");
        sheet->reject();
    });
    m_timer.start(allowedMs);
}

void SheetGiveUp::runUntil(const std::function<bool()>& done)
{
    while ((!done() || QApplication::activeModalWidget()) && m_timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace plantest
