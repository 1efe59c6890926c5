#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace dravik {

class AttachmentChoice;

// "Tembrel - Attachments": the files and links a status change attaches, beside what the task
// already has on the server. It works on the choice it is given; the opener takes the choice's
// files and links only after OK. Escape never closes it.
class CAttachmentsDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption; // "Tembrel - Attachments"

    CAttachmentsDlg(AttachmentChoice& choice, QWidget* parent = nullptr);

    QListWidget* list() const { return m_pList; }
    QPushButton* removeButton() const { return m_pRemove; }

    void onAddFile();
    void onAddUrl();
    void onRemove();

    // The file and link questions; tests answer in their place. An empty path or nullopt cancels.
    std::function<QString()> m_chooseFile;
    std::function<std::optional<QString>()> m_askUrl;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill(int select = -1);

    AttachmentChoice& m_choice;
    QListWidget* m_pList;
    QPushButton* m_pRemove;
};

// "Add URL": one location of at most 256 characters; OK only, Escape or the close box cancel.
class CAddUrlDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddUrlDlg(QWidget* parent = nullptr);
    QString url() const;

private:
    QLineEdit* m_pEdit;
};

} // namespace dravik
