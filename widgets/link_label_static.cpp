#include "widgets/link_label_static.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QTextDocument>

namespace dravik {

namespace {

// An address the user typed, shown as its characters: a tip that looks like markup is escaped.
QString tipFor(const QString& url)
{
    return Qt::mightBeRichText(url) ? Qt::convertFromPlainText(url, Qt::WhiteSpaceNormal) : url;
}

} // namespace

CLinkLabelStatic::CLinkLabelStatic(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , m_crHover(QGuiApplication::palette().color(QPalette::Highlight))
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    applyLook();
}

void CLinkLabelStatic::SetURL(const QString& url)
{
    m_strURL = url;
    if (text().isEmpty())
        setText(url);
    setToolTip(tipFor(url));
    applyLook();
}

void CLinkLabelStatic::SetColours(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_crLink = link;
    m_crVisited = visited;
    m_crHover = hover.isValid() ? hover : QGuiApplication::palette().color(QPalette::Highlight);
    applyLook();
}

void CLinkLabelStatic::SetVisited(bool visited)
{
    m_bVisited = visited;
    applyLook();
}

void CLinkLabelStatic::SetLinkCursor(const QCursor& cursor)
{
    setCursor(cursor.shape() == Qt::ArrowCursor ? QCursor(Qt::PointingHandCursor) : cursor);
}

void CLinkLabelStatic::SetUnderline(bool underline)
{
    m_bUnderline = underline;
    applyLook();
}

void CLinkLabelStatic::SetAutoSize(bool fit)
{
    m_bAdjustToFit = fit;
    applyLook();
}

QColor CLinkLabelStatic::currentColour() const
{
    if (m_bOverControl)
        return m_crHover;
    return m_bVisited ? m_crVisited : m_crLink;
}

void CLinkLabelStatic::applyLook()
{
    QFont f = font();
    f.setUnderline(m_bUnderline);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColour());
    setPalette(p);
    // A label that fits its text answers clicks on the text only, not on empty space beside it.
    setSizePolicy(m_bAdjustToFit ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    update();
}

void CLinkLabelStatic::showEvent(QShowEvent* event)
{
    // Attached to its dialog: a label without an address takes its text as the address.
    if (m_strURL.isEmpty())
        m_strURL = text();
    if (toolTip().isEmpty())
        setToolTip(tipFor(m_strURL));
    QLabel::showEvent(event);
}

void CLinkLabelStatic::enterEvent(QEnterEvent* event)
{
    m_bOverControl = true;
    applyLook();
    QLabel::enterEvent(event);
}

void CLinkLabelStatic::leaveEvent(QEvent* event)
{
    m_bOverControl = false;
    applyLook();
    QLabel::leaveEvent(event);
}

void CLinkLabelStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace dravik
