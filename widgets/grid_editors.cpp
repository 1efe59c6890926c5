#include "widgets/grid_editors.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace dravik {

CGridTextEdit::CGridTextEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void CGridTextEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        clear();
        // The grid takes the keyboard before the editor hides: a focused widget that hides hands the
        // keyboard on to the next one, and a grid would take that for a move to its next cell.
        if (parentWidget())
            parentWidget()->setFocus();
        hide();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (parentWidget())
            parentWidget()->setFocus();
        break;
    case Qt::Key_Space:
        if (!m_bAllowSpaces) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CGridTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked(0);
    QLineEdit::mouseDoubleClickEvent(event);
}

CGridComboEdit::CGridComboEdit(QWidget* parent)
    : QComboBox(parent)
{
    // Picking the entry already shown changes nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index != m_nShown)
            m_bChanged = true;
    });
}

void CGridComboEdit::showIndex(int index)
{
    setCurrentIndex(index);
    m_nShown = currentIndex();
}

const QDate CGridDateEdit::kFirstDate(1980, 1, 1);
const QDate CGridDateEdit::kLastDate(2030, 12, 31);

CGridDateEdit::CGridDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("ddd, dd MMM yyyy"));
    setDateRange(kFirstDate, kLastDate);
    showDate(QDate::currentDate());
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_bFilling)
            m_bChanged = true;
    });
    // A double click on the date's text lands on the text field inside the editor, which would keep
    // it (to select a word): the editor hears of it there.
    lineEdit()->installEventFilter(this);
}

bool CGridDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        event->accept();
        emit doubleClicked(1);
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

void CGridDateEdit::showDate(const QDate& date)
{
    m_bFilling = true;
    if (date.isValid())
        setDateRange(std::min(kFirstDate, date), std::max(kLastDate, date));
    setDate(date);
    m_bFilling = false;
}

void CGridDateEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click goes no further: the grid decides what it opens.
    event->accept();
    emit doubleClicked(1);
}

} // namespace dravik
