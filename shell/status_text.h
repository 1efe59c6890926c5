#pragma once

#include <QObject>
#include <QString>

namespace dravik {

// The status bar's texts that windows write; the main frame shows them.
class CStatusText : public QObject {
    Q_OBJECT
public:
    // Pane 1, the login line.
    void setLoginLine(const QString& text) { emit loginLineChanged(text); }

signals:
    void loginLineChanged(const QString& text);
};

} // namespace dravik
