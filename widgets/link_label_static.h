#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>

namespace dravik {

// A text that looks like a web link: link colours, underline, a hand cursor and a tool tip with
// its address. A click is reported (clicked()) and left to the owner; CLinkLabel opens it.
class CLinkLabelStatic : public QLabel {
    Q_OBJECT
public:
    explicit CLinkLabelStatic(const QString& text = QString(), QWidget* parent = nullptr);

    // The address; a label without one takes its text, and one without text shows the address.
    void SetURL(const QString& url);
    QString GetURL() const { return m_strURL; }
    // hover invalid: the system's highlight colour.
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover = QColor());
    QColor GetLinkColour() const { return m_crLink; }
    QColor GetVisitedColour() const { return m_crVisited; }
    QColor GetHoverColour() const { return m_crHover; }
    void SetVisited(bool visited);
    bool GetVisited() const { return m_bVisited; }
    void SetLinkCursor(const QCursor& cursor);
    QCursor GetLinkCursor() const { return cursor(); }
    void SetUnderline(bool underline);
    bool GetUnderline() const { return m_bUnderline; }
    void SetAutoSize(bool fit);
    bool GetAutoSize() const { return m_bAdjustToFit; }

    // The colour the text is drawn in now.
    QColor currentColour() const;
    bool isHovered() const { return m_bOverControl; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLook();

    QColor m_crLink{ 0, 0, 238 };
    QColor m_crVisited{ 85, 26, 139 };
    QColor m_crHover;
    bool m_bOverControl = false;
    bool m_bVisited = false;
    bool m_bUnderline = true;
    bool m_bAdjustToFit = true;
    QString m_strURL;
};

} // namespace dravik
