#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace dravik {

// "Add/Modify Document Properties": one document's name and review type. What the dialog may not
// accept is its owner's to say (check); a refusal is shown and the dialog stays open.
class CDocPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 388;
    static constexpr int kMaxReviewType = 50;
    using Check = std::function<std::optional<QString>(const QString& name, const QString& reviewType)>;

    CDocPropertiesDlg(bool addMode, Check check, QWidget* parent = nullptr);

    bool isAddMode() const { return m_addMode; }
    void setFields(const QString& name, const QString& reviewType);
    QString name() const;
    QString reviewType() const;
    QPlainTextEdit* nameBox() const { return m_edName; }
    QComboBox* reviewTypeBox() const { return m_cbReviewType; }

public slots:
    void OnOK();

private:
    bool m_addMode;
    Check m_check;
    QPlainTextEdit* m_edName;
    QComboBox* m_cbTaskId;
    QComboBox* m_cbReviewType;
};

} // namespace dravik
