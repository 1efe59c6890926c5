/*
 * Fills the details page and collects what may be stored from it. The two note texts live in
 * strings beside their boxes; the update buttons pass string and box to addNote, and store() takes
 * the strings. The defect project follows another path: the combo box counts only after the user
 * has picked an entry, which m_defectChosen records.
 */
#include "versions/details_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dravik {

CDetailsPage::CDetailsPage(
    const CProjectInfo& info, bool mayEdit, const std::optional<QList<ProjectDetailsRecord>>& projects, QWidget* parent)
    : CProjectPage(parent)
    , m_assumptions(info.assumptions)
    , m_otherInformation(info.otherInfo)
{
    setObjectName(QStringLiteral("422"));
    auto* form = new QFormLayout(this);
    m_defect = new QComboBox(this);
    m_defect->setObjectName(QStringLiteral("1280"));
    // Takes index 0, so the server's projects start at index 1; when their list could not be read
    // this is the only entry.
    m_defect->addItem(ProjectDetailsRules::kNoneSelected);
    if (projects)
        m_defect->addItems(ProjectDetailsRules::defectProjects(*projects));
    // findText gives -1 for a project that is not in the list. A match at index 3 selects 3, while
    // -1 and 0 both select the first entry.
    const int stored = m_defect->findText(info.defectProject, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Setting the index in code does not emit activated, so falling back to the first entry does
    // not count as a choice.
    m_defect->setCurrentIndex(stored > 0 ? stored : 0);
    m_assumptionsEdit = noteEdit("1192");
    m_otherEdit = noteEdit("1193");
    showText(m_assumptionsEdit, m_assumptions);
    showText(m_otherEdit, m_otherInformation);
    m_maximum = new QLineEdit(QString::number(info.maxTeamSize), this);
    m_maximum->setObjectName(QStringLiteral("1195"));
    m_maximum->setReadOnly(true);
    m_minimum = new QLineEdit(QString::number(info.minTeamSize), this);
    m_minimum->setObjectName(QStringLiteral("1194"));
    m_minimum->setReadOnly(true);
    m_updateAssumption = new QPushButton(QStringLiteral("Update Assumption"), this);
    m_updateAssumption->setObjectName(QStringLiteral("1003"));
    m_updateOther = new QPushButton(QStringLiteral("Update Other Information"), this);
    m_updateOther->setObjectName(QStringLiteral("1004"));
    form->addRow(QStringLiteral("Brenlo Defect Project :"), m_defect);
    form->addRow(QStringLiteral("Initial Assumptions Made :"), m_assumptionsEdit);
    form->addRow(QString(), m_updateAssumption);
    form->addRow(QStringLiteral("Other Information :"), m_otherEdit);
    form->addRow(QString(), m_updateOther);
    form->addRow(QStringLiteral("Maximum:"), m_maximum);
    form->addRow(QStringLiteral("Minimum:"), m_minimum);

    // The team sizes are read-only for everyone; mayEdit governs just the combo box and the two
    // buttons.
    m_defect->setEnabled(mayEdit);
    m_updateAssumption->setEnabled(mayEdit);
    m_updateOther->setEnabled(mayEdit);
    // Only a choice the user makes replaces the stored project.
    connect(m_defect, &QComboBox::activated, this, [this] { m_defectChosen = true; });
    connect(m_updateAssumption, &QPushButton::clicked, this, &CDetailsPage::onUpdateAssumption);
    connect(m_updateOther, &QPushButton::clicked, this, &CDetailsPage::onUpdateOtherInformation);
}

void CDetailsPage::onUpdateAssumption()
{
    addNote(ProjectDetailsRules::NoteField::Assumptions, m_assumptions, m_assumptionsEdit);
}

void CDetailsPage::onUpdateOtherInformation()
{
    addNote(ProjectDetailsRules::NoteField::OtherInformation, m_otherInformation, m_otherEdit);
}

void CDetailsPage::store(CProjectInfo& info) const
{
    // The project starts as nullopt, which stands for no choice made. A stored project missing
    // from the list is therefore not replaced by the first entry that the box shows for it.
    ProjectDetailsRules::DetailsValues values{ m_assumptions, m_otherInformation, std::nullopt };
    if (m_defectChosen)
        values.defectProject = m_defect->currentText();
    ProjectDetailsRules::store(values, info);
}

} // namespace dravik
