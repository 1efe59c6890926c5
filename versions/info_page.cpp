/*
 * Fills the information page and gathers its values for storing. Name, type and status live in
 * their line edits and are read from there by store(), while scope and purpose live in strings
 * that the update buttons pass to addNote along with their boxes. The id is shown but is not among
 * the stored values.
 */
#include "versions/info_page.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dravik {

namespace {

// A maxLength of 0 leaves Qt's own default limit in place. With a positive limit longer text is
// cut as it is set: a name of 160 characters keeps its first 149.
QLineEdit* lineEdit(QWidget* parent, const char* id, const QString& text, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setText(text);
    return edit;
}

} // namespace

CInfoPage::CInfoPage(const CProjectInfo& info, bool mayEdit, QWidget* parent)
    : CProjectPage(parent)
    , m_scope(info.scope)
    , m_purpose(info.purpose)
{
    setObjectName(QStringLiteral("421"));
    auto* form = new QFormLayout(this);
    m_id = lineEdit(this, "1188", info.id, 14);
    m_name = lineEdit(this, "1189", info.name, 149);
    m_type = lineEdit(this, "1201", info.type, 49);
    m_status = lineEdit(this, "1207", info.status, 0);
    m_scopeEdit = noteEdit("1190");
    m_purposeEdit = noteEdit("1191");
    showText(m_scopeEdit, m_scope);
    showText(m_purposeEdit, m_purpose);
    m_updateScope = new QPushButton(QStringLiteral("Update Scope"), this);
    m_updateScope->setObjectName(QStringLiteral("1003"));
    m_updatePurpose = new QPushButton(QStringLiteral("Update Purpose"), this);
    m_updatePurpose->setObjectName(QStringLiteral("1004"));
    form->addRow(QStringLiteral("ID :"), m_id);
    form->addRow(QStringLiteral("Name :"), m_name);
    form->addRow(QStringLiteral("Type :"), m_type);
    form->addRow(QStringLiteral("Status :"), m_status);
    form->addRow(QStringLiteral("Scope :"), m_scopeEdit);
    form->addRow(QString(), m_updateScope);
    form->addRow(QStringLiteral("Purpose :"), m_purposeEdit);
    form->addRow(QString(), m_updatePurpose);

    // The id is never edited; name, type and status are, by those who may.
    m_id->setReadOnly(true);
    // Must run before the focus loop below, which asks isReadOnly(). With mayEdit false all four
    // boxes take focus by click only; with it true just the id does.
    for (QLineEdit* edit : { m_name, m_type, m_status })
        edit->setReadOnly(!mayEdit);
    // Boxes that are only read open with a click, so the page opens in the first box filled.
    for (QLineEdit* edit : { m_id, m_name, m_type, m_status })
        if (edit->isReadOnly())
            edit->setFocusPolicy(Qt::ClickFocus);
    // Notes are added through these buttons, so disabling them is what keeps scope and purpose
    // unchanged for users who may not edit.
    m_updateScope->setEnabled(mayEdit);
    m_updatePurpose->setEnabled(mayEdit);
    connect(m_updateScope, &QPushButton::clicked, this, &CInfoPage::onUpdateScope);
    connect(m_updatePurpose, &QPushButton::clicked, this, &CInfoPage::onUpdatePurpose);
}

void CInfoPage::onUpdateScope()
{
    addNote(ProjectDetailsRules::NoteField::Scope, m_scope, m_scopeEdit);
}

void CInfoPage::onUpdatePurpose()
{
    addNote(ProjectDetailsRules::NoteField::Purpose, m_purpose, m_purposeEdit);
}

// Takes the strings rather than the note boxes, so what is stored does not depend on how showText
// lays the text out.
void CInfoPage::store(CProjectInfo& info) const
{
    ProjectDetailsRules::store(
        ProjectDetailsRules::InfoValues{ m_name->text(), m_type->text(), m_status->text(), m_scope, m_purpose }, info);
}

} // namespace dravik
