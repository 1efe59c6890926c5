#pragma once

#include "core/text/phase_text.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// One row of the phase grid: a phase's first row carries its first document, each further document
// a row of its own that repeats the phase's number, name and reviewers (the grid merges them).
struct PhaseGridRow {
    int phase = -1; // index into the list
    int document = -1; // index into its documents, -1 for a phase without any
    QString serial;
    QString name;
    QString reviewers;
    QString documentName;
    QString reviewType;
};

// The project's phases while the phases dialog is open, in ascending serial order, and whether
// they differ from what was read.
class PhaseBook {
public:
    PhaseBook() = default;
    explicit PhaseBook(QList<PhaseRecord> phases);

    const QList<PhaseRecord>& phases() const { return m_phases; }
    bool isModified() const { return m_modified; }
    void setSaved() { m_modified = false; }

    // The last phase's number plus one; 1 for an empty list.
    int nextSerial() const;
    // The texts a phase may not be named: the serial numbers the grid shows, as the Add Phase dialog
    // compares them (lower case). Phases may share a name; a name that reads as a serial number
    // would be taken for one.
    QStringList serialTexts() const;

    // Appends with the next serial number and returns it.
    int add(PhaseRecord phase);
    // The phase of that number; null when there is none.
    const PhaseRecord* find(int serial) const;
    bool replace(int serial, const PhaseRecord& phase);
    bool remove(int serial);

    QList<PhaseGridRow> rows() const;

private:
    QList<PhaseRecord> m_phases;
    bool m_modified = false;
};

} // namespace dravik
