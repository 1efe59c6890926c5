#pragma once

#include <QString>
#include <QTextEdit>

namespace dravik {

// The formatted-text box of the project documents. It keeps every key (Tab, Enter and the arrows
// edit the text rather than move through the dialog) and reads and writes its whole content as one
// RTF text, the form the documents are stored in.
class CRtfEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CRtfEditCtrl(QWidget* parent = nullptr);

    QString GetRTF() const;
    // Replaces the whole content; plain text that isn't RTF is taken as plain text.
    void SetRTF(const QString& rtf);
};

} // namespace dravik
