#pragma once

#include "core/text/phase_text.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// The work of the Add Phase dialog on its own copy of a phase: documents added, changed and
// deleted, and the name and reviewers checked. Nothing reaches the phase list until the dialog is
// confirmed, so Cancel leaves the phase exactly as it was. A refusal comes back as its message.
class PhaseEdit {
public:
    static const QString kNameEmpty;
    static const QString kNameTaken;
    static const QString kDocumentNameEmpty;
    static const QString kDocumentNameTaken;
    static const QString kDeleteFirstQuestion;
    static const QString kDeleteLaterQuestion;

    // takenNames: lower-case names the phase may not take.
    PhaseEdit(PhaseRecord phase, QStringList takenNames);

    const PhaseRecord& phase() const { return m_phase; }

    // Names the phase's documents have, in lower case: a new document may not take one.
    QStringList documentNames() const;

    std::optional<QString> addDocument(const QString& name, const QString& reviewType);
    // Changes the document of that row; no names are refused but an empty one. Its task ids go.
    std::optional<QString> modifyDocument(int row, const QString& name, const QString& reviewType);
    // The question to ask before deleting the document of that row (the first has a shorter one).
    QString deleteQuestion(int row) const;
    bool deleteDocument(int row);

    // The name (trimmed) and reviewers, when the name is neither empty nor taken.
    std::optional<QString> setNameAndReviewers(const QString& name, const QString& reviewers);

private:
    PhaseRecord m_phase;
    QStringList m_takenNames;
};

} // namespace dravik
