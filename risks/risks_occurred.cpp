#include "risks/risks_occurred.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/text/date_helpers.h"
#include "core/prompt.h"
#include "core/model/risk_record.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"
#include "risks/risk_database_editor.h"

namespace dravik {

const QString RisksOccurred::kCouldNotUpdatePlan = QStringLiteral("Could not Update risk plan");
const QString RisksOccurred::kSaveFailed
    = QStringLiteral("Could not update risk database.\n%1\nThe risks chosen are kept here: press OK to try again.");

bool RisksOccurred::load()
{
    const RecordRead<QList<CRiskRecord>> read = GetRiskDatabase();
    // A failed read shows no risk and stores nothing (m_readFailed).
    setRisks(read ? read.value() : QList<CRiskRecord>{});
    m_readFailed = !read;
    if (m_readFailed)
        showMessage(recordReadFailureText(QStringLiteral("risk database"), read.reason()), PromptIcon::Warning);
    return !m_readFailed;
}

void RisksOccurred::setRisks(const QList<CRiskRecord>& risks)
{
    m_readFailed = false;
    m_stored = risks;
    m_working = risks;
}

QStringList RisksOccurred::lines() const
{
    QStringList lines;
    for (const CRiskRecord& r : m_working)
        lines.append(QStringLiteral("%1 - ").arg(r.id) + r.name + QStringLiteral(", ") + r.type);
    return lines;
}

const CRiskRecord* RisksOccurred::riskOfRow(int row) const
{
    if (row < 0 || row >= m_working.size())
        return nullptr;
    return &m_working[row];
}

bool RisksOccurred::addPlanNote(int row, const QString& note, const QDate& today)
{
    if (row < 0 || row >= m_working.size()) {
        showMessage(kCouldNotUpdatePlan, PromptIcon::Information);
        return false;
    }
    if (note.isEmpty())
        return true;
    CRiskRecord* risk = &m_working[row];
    risk->contingencyPlan += QStringLiteral("\r\nNew continency plan on - ") + WeekdayName(today.dayOfWeek() % 7 + 1)
        + QStringLiteral(", %1 of ").arg(today.day(), 2, 10, QLatin1Char('0')) + MonthName(today.month())
        + QStringLiteral(" %1:\r\n").arg(today.year()) + note;
    m_planUpdated = true;
    return true;
}

bool RisksOccurred::finish(const QList<int>& checkedRows)
{
    // Worked on a copy, so a failed save leaves the stored list as read and a second OK counts
    // every risk once.
    QList<CRiskRecord> updated = m_stored;
    QStringList occurred;
    bool found = false;
    for (int row : checkedRows) {
        if (row < 0 || row >= m_working.size())
            continue;
        // The working copy and the stored list hold the same risks in the same order: a row is one
        // risk even where the server holds two of one id.
        if (row >= updated.size())
            continue;
        const CRiskRecord* working = &m_working[row];
        CRiskRecord* stored = &updated[row];
        found = true;
        occurred.append(stored->name);
        stored->contingencyPlan = working->contingencyPlan;
        stored->occurred = true;
        ++stored->occurrences;
    }
    if (!m_readFailed && (m_planUpdated || found)) {
        CodePageCheck check;
        addRiskTexts(check, updated);
        const std::optional<CodePageConsent> consent = check.ask();
        if (!consent)
            return false;
        const CodePageConsentScope agreed(*consent);
        QList<CRiskRecord> stored;
        const int result = SaveRiskDatabase(m_stored, updated, &stored);
        // Another user's update, or a save stopped after its questions, was told by the save itself; the
        // risks chosen stay for another OK.
        if (result == kProjectLocked || result == ombrix::kSaveStopped)
            return false;
        if (result != kServerOk) {
            QString text;
            CServerError().ReportServerError(result, 0, text);
            showMessage(kSaveFailed.arg(text), PromptIcon::Information);
            return false;
        }
        updated = stored;
    }
    m_stored = updated;
    m_occurred = occurred;
    return true;
}

QString RisksOccurred::occurredRisks() const
{
    return m_occurred.join(u',');
}

} // namespace dravik
