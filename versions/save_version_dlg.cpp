/*
 * Offers three ways to save the plan, enables the controls that belong to the chosen one and
 * passes the entries to SaveVersionFlow, which does the checking, the server calls and the
 * messages. The constructor only builds and connects the controls; initialise loads the versions
 * and picks the first kind, and exec runs it before showing the dialog. The chosen kind lives in
 * m_nSaveKind, which chooseKind keeps in step with the radio buttons.
 */
#include "versions/save_version_dlg.h"

#include "shell/dialog_buttons.h"
#include "versions/version_name_check.h"
#include "widgets/dialog_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace dravik {

namespace {

// Refuses the punctuation and spaces a version name may not hold as they are typed; editing keys
// are not characters and pass untouched.
class VersionNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit drop the change, so a paste holding one refused character is
    // dropped whole. An empty text is Acceptable here; the name as a whole is checked when the
    // flow saves.
    State validate(QString& input, int&) const override
    {
        for (QChar c : input)
            if (VersionNameCheck::isRefusedKey(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

const QString CSaveVersionDlg::kCaption = QStringLiteral("Save Project Plan");

// The flow keeps a pointer to m_wait, so m_wait must stay declared before m_flow: it is then built
// first and destroyed last.
CSaveVersionDlg::CSaveVersionDlg(COpenProject& project, QWidget* parent)
    : QDialog(parent)
    , m_wait(this)
    , m_flow(project, &m_wait)
{
    setObjectName(QStringLiteral("161"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);

    m_kinds = new QButtonGroup(this);
    // The kind doubles as the button's id in the group, which lets idClicked feed chooseKind
    // directly and kindButton find a button by its kind.
    const auto addKind = [this, layout](int kind, const char* id, const char* text) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(id));
        m_kinds->addButton(button, kind);
        layout->addWidget(button);
    };

    addKind(SaveVersionFlow::kBaseline, "1065", "Save as Baseline");
    addKind(SaveVersionFlow::kNewVersion, "1066", "Save as New Version");
    auto* newBox = new QGroupBox(this);
    auto* newForm = new QFormLayout(newBox);
    m_name = new QLineEdit(newBox);
    m_name->setObjectName(QStringLiteral("1068"));
    m_name->setMaxLength(VersionNameCheck::kMaxNameLength);
    m_name->setValidator(new VersionNameValidator(m_name));
    m_description = new QLineEdit(newBox);
    m_description->setObjectName(QStringLiteral("1069"));
    m_description->setMaxLength(VersionNameCheck::kMaxDescriptionLength);
    newForm->addRow(QStringLiteral("Name:"), m_name);
    newForm->addRow(QStringLiteral("Description:"), m_description);
    layout->addWidget(newBox);

    addKind(SaveVersionFlow::kUpdate, "1070", "Update an existing version");
    auto* updateBox = new QGroupBox(this);
    auto* updateForm = new QFormLayout(updateBox);
    m_versions = new QComboBox(updateBox);
    m_versions->setObjectName(QStringLiteral("1211"));
    m_versions->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_shownDescription = readOnlyEdit(updateBox, 1208);
    m_createdOn = readOnlyEdit(updateBox, 1209);
    m_lastSaved = readOnlyEdit(updateBox, 1210);
    updateForm->addRow(QStringLiteral("Version:"), m_versions);
    updateForm->addRow(QStringLiteral("Description:"), m_shownDescription);
    updateForm->addRow(QStringLiteral("Created on:"), m_createdOn);
    updateForm->addRow(QStringLiteral("Last Saved:"), m_lastSaved);
    layout->addWidget(updateBox);

    layout->addWidget(new DialogButtons(
        this, { .helpTopic = QStringLiteral("Saving as baseline or version"), .helpId = 1003 }, [this] { OnOK(); }));

    connect(m_kinds, &QButtonGroup::idClicked, this, &CSaveVersionDlg::chooseKind);
    connect(m_versions, &QComboBox::currentTextChanged, this, &CSaveVersionDlg::showChosenVersion);
}

QRadioButton* CSaveVersionDlg::kindButton(int kind) const
{
    return qobject_cast<QRadioButton*>(m_kinds->button(kind));
}

// Meant to run once per dialog, since addItems appends to whatever the combo already holds.
bool CSaveVersionDlg::initialise()
{
    if (!m_flow.load())
        return false;
    QStringList names = m_flow.versions().visibleNames();
    // Sorted here because the combo's insert policy covers only entries typed by the user, not
    // addItems. The sort is case-sensitive: "Beta" comes before "alpha".
    names.sort();
    {
        // Nothing is chosen until the user chooses.
        const QSignalBlocker quiet(m_versions);
        m_versions->addItems(names);
        // Filling an empty combo selects its first item. Index -1 undoes that and leaves the
        // current text empty, which the flow answers with kChooseVersion on an update.
        m_versions->setCurrentIndex(-1);
    }
    kindButton(SaveVersionFlow::kUpdate)->setEnabled(m_flow.mayUpdate());
    const int kind = m_flow.initialKind();
    kindButton(kind)->setChecked(true);
    // setChecked doesn't emit idClicked, so the kind and the enabled controls must be set by this
    // call.
    chooseKind(kind);
    return true;
}

int CSaveVersionDlg::exec()
{
    if (!initialise())
        return Rejected;
    return QDialog::exec();
}

void CSaveVersionDlg::chooseKind(int kind)
{
    m_nSaveKind = kind;
    const bool named = kind == SaveVersionFlow::kNewVersion;
    const bool update = kind == SaveVersionFlow::kUpdate;
    // Disabled fields keep their text, so switching kinds and back loses nothing that was typed.
    m_name->setEnabled(named);
    m_description->setEnabled(named);
    for (QWidget* w : { static_cast<QWidget*>(m_versions), static_cast<QWidget*>(m_shownDescription),
             static_cast<QWidget*>(m_createdOn), static_cast<QWidget*>(m_lastSaved) })
        w->setEnabled(update);
}

void CSaveVersionDlg::showChosenVersion()
{
    const VersionRecord* chosen = m_flow.versions().find(m_versions->currentText());
    // A text that matches no version leaves the three fields as they were.
    if (!chosen)
        return;
    m_shownDescription->setText(chosen->description);
    m_createdOn->setText(VersionList::formatTime(chosen->created));
    m_lastSaved->setText(VersionList::formatTime(chosen->saved));
}

void CSaveVersionDlg::OnOK()
{
    const auto kind = static_cast<SaveVersionFlow::Kind>(m_nSaveKind);
    // All entries are passed whatever the kind, and the flow uses just those the kind needs: an
    // update ignores the typed name and description. On false the dialog stays open with its
    // entries intact.
    if (m_flow.save(kind, m_name->text(), m_description->text(), m_versions->currentText()))
        accept();
}

} // namespace dravik
