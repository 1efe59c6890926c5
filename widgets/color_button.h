#pragma once

#include <QColor>
#include <QPushButton>

namespace dravik {

// A push button that shows a colour and offers another from the shared colour table (or the
// system's colour dialog) when pressed. The owner reads color() when it needs it; picked() tells
// it the popup has closed, whether a colour was chosen or not.
class CColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    void onClicked();

    QColor m_color{ 255, 255, 255 };
};

} // namespace dravik
