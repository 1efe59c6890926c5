/*
 * Asks for the name and review type of one document and leaves the judgement to its owner. OnOK
 * hands both texts to the check callback, which may store them as well as test them. A returned
 * message keeps the dialog open, and no message accepts it. An owner changing an existing document
 * calls setFields before running the dialog.
 */
#include "projectinfo/doc_properties_dlg.h"

#include "core/prompt.h"
#include "shell/dialog_buttons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dravik {

CDocPropertiesDlg::CDocPropertiesDlg(bool addMode, Check check, QWidget* parent)
    : QDialog(parent)
    , m_addMode(addMode)
    , m_check(std::move(check))
    , m_edName(new QPlainTextEdit(this))
    , m_cbTaskId(new QComboBox(this))
    , m_cbReviewType(new QComboBox(this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Add/Modify Document Properties"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_edName->setObjectName(QStringLiteral("1146"));
    m_edName->setTabChangesFocus(true);
    m_edName->setFixedHeight(m_edName->fontMetrics().lineSpacing() * 3 + 10);
    // Task ids are never given to a document here; the box stays hidden.
    m_cbTaskId->setObjectName(QStringLiteral("1123"));
    m_cbTaskId->setEnabled(false);
    m_cbTaskId->hide();
    m_cbReviewType->setObjectName(QStringLiteral("1297"));
    // The box must be editable before lineEdit() is used below, since a fixed list has no line
    // edit.
    m_cbReviewType->setEditable(true);
    m_cbReviewType->setInsertPolicy(QComboBox::NoInsert);
    m_cbReviewType->addItems({ "Code walkthrough", "Peer review", "Review meeting" });
    // Adding items to an empty box selects the first one; this clears it, so a review type is not
    // given unless chosen or typed.
    m_cbReviewType->setCurrentIndex(-1);
    m_cbReviewType->lineEdit()->setMaxLength(kMaxReviewType);

    auto* buttons = new DialogButtons(this, {}, [this] { OnOK(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Docement Name"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(m_edName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Review Type"), this), 1, 0);
    grid->addWidget(m_cbReviewType, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
    resize(360, sizeHint().height());
}

void CDocPropertiesDlg::setFields(const QString& name, const QString& reviewType)
{
    m_edName->setPlainText(name);
    m_cbReviewType->setCurrentText(reviewType);
}

QString CDocPropertiesDlg::name() const
{
    return m_edName->toPlainText().trimmed();
}

QString CDocPropertiesDlg::reviewType() const
{
    // Cut again on reading, so the result never exceeds kMaxReviewType however the text got into
    // the box.
    return m_cbReviewType->currentText().left(kMaxReviewType);
}

void CDocPropertiesDlg::OnOK()
{
    // The name goes out as typed, with outer spaces, so trimming is up to the callback. Without a
    // callback any input is accepted.
    if (m_check) {
        if (const std::optional<QString> refusal = m_check(m_edName->toPlainText(), reviewType())) {
            showMessage(*refusal, PromptIcon::Information);
            m_edName->setFocus();
            return;
        }
    }
    accept();
}

} // namespace dravik
