/*
 * Holds the phases in serial order and flattens them into grid rows. The constructor sorts once,
 * and later changes keep that order: add appends the highest number, replace keeps the number in
 * place, and remove leaves the others as they are. Changes made here set the modified flag.
 */
#include "projectinfo/phase_book.h"

#include <algorithm>

namespace dravik {

PhaseBook::PhaseBook(QList<PhaseRecord> phases)
    : m_phases(std::move(phases))
{
    std::stable_sort(m_phases.begin(), m_phases.end(),
        [](const PhaseRecord& a, const PhaseRecord& b) { return a.serialNo < b.serialNo; });
}

int PhaseBook::nextSerial() const
{
    // Relies on the last phase having the highest number: serials 1, 2 and 5 give 6.
    return m_phases.isEmpty() ? 1 : m_phases.last().serialNo + 1;
}

QStringList PhaseBook::serialTexts() const
{
    QStringList serials;
    for (const PhaseRecord& phase : m_phases)
        serials.append(QString::number(phase.serialNo).toLower());
    return serials;
}

int PhaseBook::add(PhaseRecord phase)
{
    phase.serialNo = nextSerial();
    m_phases.append(phase);
    m_modified = true;
    return phase.serialNo;
}

const PhaseRecord* PhaseBook::find(int serial) const
{
    // The pointer leads into the list itself, so it must not be kept across add, replace or
    // remove.
    for (const PhaseRecord& phase : m_phases)
        if (phase.serialNo == serial)
            return &phase;
    return nullptr;
}

bool PhaseBook::replace(int serial, const PhaseRecord& phase)
{
    for (PhaseRecord& known : m_phases)
        if (known.serialNo == serial) {
            // A record that compares equal leaves the modified flag alone, yet the result is still
            // true, as it tells that the serial was found.
            if (!(known == phase)) {
                known = phase;
                known.serialNo = serial;
                m_modified = true;
            }
            return true;
        }
    return false;
}

bool PhaseBook::remove(int serial)
{
    const auto it = std::find_if(
        m_phases.begin(), m_phases.end(), [serial](const PhaseRecord& p) { return p.serialNo == serial; });
    if (it == m_phases.end())
        return false;
    m_phases.erase(it);
    m_modified = true;
    return true;
}

QList<PhaseGridRow> PhaseBook::rows() const
{
    QList<PhaseGridRow> rows;
    for (int p = 0; p < m_phases.size(); ++p) {
        const PhaseRecord& phase = m_phases[p];
        // One row is reused for all documents of a phase. A phase with two documents followed by
        // one with none gives (0, 0), (0, 1) and (1, -1) as phase and document indexes.
        PhaseGridRow row{ p, -1, QString::number(phase.serialNo), phase.name, phase.reviewer, QString(), QString() };
        if (phase.documents.isEmpty()) {
            rows.append(row);
            continue;
        }
        for (int d = 0; d < phase.documents.size(); ++d) {
            row.document = d;
            row.documentName = phase.documents[d].name;
            row.reviewType = phase.documents[d].reviewType;
            rows.append(row);
        }
    }
    return rows;
}

} // namespace dravik
