#pragma once

#include <QPlainTextEdit>

#include <functional>

namespace dravik {

// The text of a task report window: long lines wrap. Guarded, the text can be selected and copied
// but nothing typed, pasted, cut or deleted changes it. Its context menu carries the editing
// commands and Send Mail.
class CDetailTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CDetailTextEdit(QWidget* parent = nullptr);

    void setGuarded(bool guarded);
    bool isGuarded() const { return m_bGuarded; }

    // Send Mail of the context menu; empty leaves it disabled.
    std::function<void()> m_sendMail;

    // The context menu as it would show now; the caller owns it.
    QMenu* buildContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_bGuarded = false;
};

} // namespace dravik
