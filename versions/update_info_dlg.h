#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace dravik {

// "Update Information" (dialog 376): the field's text as it stands, which can't be edited, and the
// note to add to it.
class CUpdateInfoDlg : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kNoteTooLong; // %1: the limit

    // limit: the longest note, 0 for none.
    CUpdateInfoDlg(const QString& current, int limit, QWidget* parent = nullptr);

    // The note with the "\r\n" line ends the stored texts keep.
    QString newInformation() const;

    // "Update": the note is taken unless it is longer than the limit.
    void OnUpdate();

    // Stored texts end their lines with "\r\n"; the edits show and give back "\n".
    static QString forDisplay(const QString& stored);
    static QString forStorage(const QString& typed);

    QPlainTextEdit* currentEdit() const { return m_current; }
    QPlainTextEdit* newEdit() const { return m_new; }

private:
    int m_limit;
    QPlainTextEdit* m_current;
    QPlainTextEdit* m_new;
};

} // namespace dravik
