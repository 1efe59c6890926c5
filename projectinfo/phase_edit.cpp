/*
 * Applies changes to one phase held by value and refuses those that break its rules. Each change
 * is tested in full before m_phase is touched, so a refusal leaves the phase unchanged. A returned
 * text is the message to show, and nullopt means there is no refusal. Names are compared trimmed
 * and without regard to case.
 */
#include "projectinfo/phase_edit.h"

namespace dravik {

const QString PhaseEdit::kNameEmpty = QStringLiteral("Please enter a name for the phase");
const QString PhaseEdit::kNameTaken
    = QStringLiteral("A phase with this name already exists, please enter another name");
const QString PhaseEdit::kDocumentNameEmpty = QStringLiteral("Enter a document name before trying to add");
const QString PhaseEdit::kDocumentNameTaken
    = QStringLiteral("A Document with the same name already exists, please enter another one");
const QString PhaseEdit::kDeleteFirstQuestion = QStringLiteral("Are you sure you want to delete this document link?");
const QString PhaseEdit::kDeleteLaterQuestion
    = QStringLiteral("Are you sure you want to delete this document link?\n(Note that the actual document will not be "
                     "removed and will be available for viewing in the task list)");

PhaseEdit::PhaseEdit(PhaseRecord phase, QStringList takenNames)
    : m_phase(std::move(phase))
    , m_takenNames(std::move(takenNames))
{
}

QStringList PhaseEdit::documentNames() const
{
    QStringList names;
    for (const PhaseDocument& doc : m_phase.documents)
        names.append(doc.name.toLower());
    return names;
}

std::optional<QString> PhaseEdit::addDocument(const QString& name, const QString& reviewType)
{
    // The duplicate test uses lower case but the name is stored as typed, only trimmed: with
    // "Plan" present, " plan " is refused, while " Test Plan " is stored as "Test Plan".
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return kDocumentNameEmpty;
    if (documentNames().contains(trimmed.toLower()))
        return kDocumentNameTaken;
    const PhaseDocument document{ trimmed, reviewType, QString() };
    if (const auto fault = phaseDocumentFault(document))
        return fault->message();
    m_phase.documents.append(document);
    return std::nullopt;
}

std::optional<QString> PhaseEdit::modifyDocument(int row, const QString& name, const QString& reviewType)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return kDocumentNameEmpty;
    if (row < 0 || row >= m_phase.documents.size())
        return std::nullopt;
    // Builds a new document with an empty third field instead of changing the old one, so the task
    // ids of the former document are dropped even if its name stays the same.
    const PhaseDocument document{ trimmed, reviewType, QString() };
    if (const auto fault = phaseDocumentFault(document))
        return fault->message();
    m_phase.documents[row] = document;
    return std::nullopt;
}

QString PhaseEdit::deleteQuestion(int row) const
{
    return row == 0 ? kDeleteFirstQuestion : kDeleteLaterQuestion;
}

bool PhaseEdit::deleteDocument(int row)
{
    if (row < 0 || row >= m_phase.documents.size())
        return false;
    m_phase.documents.removeAt(row);
    return true;
}

std::optional<QString> PhaseEdit::setNameAndReviewers(const QString& name, const QString& reviewers)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return kNameEmpty;
    // Only a new name is checked: a phase being modified keeps its name (the box is read-only there),
    // and refusing the name it already has would lock its reviewers and documents for good when that
    // name happens to read like a serial number.
    const bool keepsItsName = trimmed.compare(m_phase.name.trimmed(), Qt::CaseInsensitive) == 0;
    // The taken names are in lower case, so the name is lowered for the lookup. If the list holds
    // "2", a new phase called " 2 " is refused.
    if (!keepsItsName && m_takenNames.contains(trimmed.toLower()))
        return kNameTaken;
    // The name and reviewers are tried on a copy that also carries the documents. phaseFault thus
    // sees the complete phase, and m_phase is replaced only if nothing is wrong.
    PhaseRecord named = m_phase;
    named.name = trimmed;
    named.reviewer = reviewers;
    if (const auto fault = phaseFault(named))
        return fault->message();
    m_phase = named;
    return std::nullopt;
}

} // namespace dravik
