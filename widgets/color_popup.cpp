/*
 * Runs a modal popup of colour cells and an "Other..." button, and leaves the chosen cell's index
 * in m_nSelected. Each way of choosing updates the shared colour table before accept(), so the
 * caller can look the index up there as soon as runUnder() returns Accepted. Cancelling the
 * system's colour dialog sets m_bReopen, which makes runUnder() show the popup again.
 */
#include "widgets/color_popup.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>

namespace dravik {

namespace {

CColorPopup::AskColor& askColor()
{
    // One callable shared by all popups; while it is empty, onOther() uses the system's dialog.
    static CColorPopup::AskColor ask;
    return ask;
}

QColor toQColor(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

} // namespace

void CColorPopup::setAskColor(AskColor ask)
{
    askColor() = std::move(ask);
}

CColorPopup::CColorPopup(QWidget* owner)
    : QDialog(owner, Qt::Popup)
    , m_other(new QPushButton(QStringLiteral("Other..."), this))
{
    setObjectName(QString::number(kDialogId));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);
    const ColorTable& table = colorTable();
    for (int i = 0; i < ColorTable::kCells; ++i) {
        auto* cell = new QPushButton(this);
        // cellButton() finds the cells by these names, 5101 to 5120 for indices 0 to 19.
        cell->setObjectName(QString::number(kFirstCellId + i));
        cell->setFixedSize(18, 16);
        cell->setFlat(true);
        cell->setAutoFillBackground(true);
        cell->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; border: none; }").arg(toQColor(table.cell(i)).name()));
        // Four cells to a row: index 6 lands in row 1, column 2. The twenty cells fill rows 0 to
        // 4, which leaves row 5 for "Other...".
        grid->addWidget(cell, i / 4, i % 4);
        connect(cell, &QPushButton::clicked, this, [this, i] { onCell(i); });
    }
    m_other->setObjectName(QString::number(kOtherId));
    grid->addWidget(m_other, 5, 0, 1, 4);
    connect(m_other, &QPushButton::clicked, this, &CColorPopup::onOther);
}

QPushButton* CColorPopup::cellButton(int index) const
{
    return findChild<QPushButton*>(QString::number(kFirstCellId + index));
}

int CColorPopup::runUnder(const QWidget& owner)
{
    // The size must be settled before the room on the screen is worked out from height() and
    // width().
    adjustSize();
    QPoint at = owner.mapToGlobal(QPoint(0, owner.height()));
    if (const QScreen* screen = owner.screen()) {
        const QRect area = screen->geometry();
        if (at.y() + height() > area.bottom())
            at.setY(owner.mapToGlobal(QPoint(0, 0)).y() - height());
        if (at.x() + width() > area.right())
            at.setX(area.right() - width());
    }
    // The system's colour dialog ends the popup's run (a popup cannot stay over it); when it was
    // cancelled the popup opens again where it was.
    int result = QDialog::Rejected;
    do {
        // Cleared before each run, so that only a cancel during this run opens the popup again.
        m_bReopen = false;
        // onOther() may have taken the popup flag off; without it a click outside would no longer
        // close the window.
        if (!(windowFlags() & Qt::Popup))
            setWindowFlag(Qt::Popup, true);
        move(at);
        result = exec();
    } while (m_bReopen);
    return result;
}

void CColorPopup::onCell(int index)
{
    m_nSelected = index;
    colorTable().choose(index);
    accept();
}

void CColorPopup::onOther()
{
    // Before any choice m_nSelected is 0, so the dialog starts from the first cell's colour.
    const QColor initial = toQColor(colorTable().cell(m_nSelected));
    std::optional<QColor> chosen;
    if (askColor()) {
        chosen = askColor()(this, initial);
    } else {
        // The popup would close under the colour dialog; it stays open until that one is done.
        setWindowFlag(Qt::Popup, false);
        const QColor c = QColorDialog::getColor(initial, parentWidget());
        // getColor() returns an invalid colour when the user cancels, which leaves chosen empty.
        if (c.isValid())
            chosen = c;
    }
    if (!chosen) {
        // The flag is missing only if the system's dialog was used. With a callable from
        // setAskColor() the popup never closed, so it needs no reopening.
        m_bReopen = !(windowFlags() & Qt::Popup);
        return;
    }
    m_nSelected = colorTable().chooseOther(Rgb{ static_cast<quint8>(chosen->red()),
        static_cast<quint8>(chosen->green()), static_cast<quint8>(chosen->blue()) });
    accept();
}

} // namespace dravik
