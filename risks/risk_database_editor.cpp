/*
 * Edits a list of risks beside a copy of it as last read, and saves by handing both to
 * SaveRiskDatabase. m_readAt ties the two together: it has one entry per risk in m_risks, so
 * whatever inserts or removes a risk must do the same there. Loading and a successful save set all
 * three lists anew, and a failed read blocks save() until a later load() succeeds.
 */
#include "risks/risk_database_editor.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"
#include "core/model/risk_record.h"
#include "core/server/server_call.h"
#include "core/server/server_error.h"

#include <algorithm>

namespace dravik {

const QString RiskDatabaseEditor::kOccurredCannotBeRemoved = QStringLiteral(
    "The risk '%1' cannot be deleted, because it has occured.\nA risk that has occured cannot be deleted.");
const QString RiskDatabaseEditor::kUpdated = QStringLiteral("The risk database has been updated");
const QString RiskDatabaseEditor::kUpdateFailed = QStringLiteral("Could not update risk database.\n%1");
const QString RiskDatabaseEditor::kCannotStore
    = QStringLiteral("Could not update risk database.\nRisk %1, '%2': %3\nEdit the risk and update again.");

namespace {

// In a freshly read list each risk stands where it was read: three risks give 0, 1, 2.
QList<int> eachAsRead(qsizetype count)
{
    QList<int> readAt;
    for (qsizetype i = 0; i < count; ++i)
        readAt.append(static_cast<int>(i));
    return readAt;
}

} // namespace

// Members are initialized in the order they are declared, so m_read copies the list before it is
// moved into m_risks. The size is then taken from m_risks, as the parameter has been moved from.
RiskDatabaseEditor::RiskDatabaseEditor(QList<CRiskRecord> risks)
    : m_read(risks)
    , m_risks(std::move(risks))
    , m_readAt(eachAsRead(m_risks.size()))
{
}

bool RiskDatabaseEditor::load()
{
    const RecordRead<QList<CRiskRecord>> read = GetRiskDatabase();
    m_readFailed = !read;
    if (m_readFailed)
        showMessage(recordReadFailureText(QStringLiteral("risk database"), read.reason()), PromptIcon::Warning);
    // A failed read shows no risk and offers no save (m_readFailed).
    m_read = m_readFailed ? QList<CRiskRecord>{} : read.value();
    m_risks = m_read;
    m_readAt = eachAsRead(m_risks.size());
    return !m_readFailed;
}

int RiskDatabaseEditor::nextId() const
{
    // Starting at the count covers lists whose ids are lower than their number. Ids 1, 2, 7 start
    // at 3, rise to 7 and give 8; an empty list gives 1.
    int highest = static_cast<int>(m_risks.size());
    for (const CRiskRecord& r : m_risks)
        highest = std::max(highest, r.id);
    return highest + 1;
}

void RiskDatabaseEditor::add(const CRiskRecord& risk)
{
    qsizetype at = 0;
    // Passing equal ids as well puts a new risk behind those that share its id: 2 added to 1, 2,
    // 2, 5 goes in at index 3.
    while (at < m_risks.size() && m_risks[at].id <= risk.id)
        ++at;
    m_risks.insert(at, risk);
    m_readAt.insert(at, -1);
}

bool RiskDatabaseEditor::editRow(int row, const CRiskRecord& texts)
{
    if (row < 0 || row >= m_risks.size())
        return false;
    CRiskRecord& r = m_risks[row];
    // Only the texts are copied. The id and the row's m_readAt entry stay, so the merge still
    // knows which stored risk was edited.
    r.name = texts.name;
    r.type = texts.type;
    r.probability = texts.probability;
    r.impact = texts.impact;
    r.contingencyPlan = texts.contingencyPlan;
    return true;
}

bool RiskDatabaseEditor::removeRow(int row)
{
    if (row < 0 || row >= m_risks.size())
        return false;
    if (m_risks[row].occurred) {
        showMessage(kOccurredCannotBeRemoved.arg(m_risks[row].name), PromptIcon::Information);
        return false;
    }
    // Both lists drop the same row. Taking the second of ids 1, 2, 3 leaves ids 1, 2 after the
    // renumbering but 0, 2 in m_readAt, which still points at the third risk as read.
    m_risks.removeAt(row);
    m_readAt.removeAt(row);
    // The saved database keeps its ids unique and in row order.
    for (qsizetype i = 0; i < m_risks.size(); ++i)
        m_risks[i].id = static_cast<int>(i) + 1;
    return true;
}

void RiskDatabaseEditor::import(const QList<CRiskRecord>& imported)
{
    // One call is enough: the ids count up from above the highest one, so add() puts each risk at
    // the end in the order given.
    int id = nextId();
    for (CRiskRecord risk : imported) {
        risk.id = id++;
        risk.occurred = false;
        risk.occurrences = 0;
        add(risk);
    }
}

bool RiskDatabaseEditor::save()
{
    if (m_readFailed)
        return false;
    // Checked before the user is asked about characters and before anything is sent. The index
    // found is a row of m_risks and serves to name the risk in the message.
    if (const auto bad = riskDatabaseFault(m_risks)) {
        const CRiskRecord& risk = m_risks[bad->index];
        showMessage(kCannotStore.arg(risk.id).arg(risk.name, bad->fault.message()), PromptIcon::Information);
        return false;
    }
    CodePageCheck check;
    addRiskTexts(check, m_risks);
    const std::optional<CodePageConsent> consent = check.ask();
    // Without consent nothing is sent, and the edited list stays for another try.
    if (!consent)
        return false;
    const CodePageConsentScope agreed(*consent);
    QList<CRiskRecord> stored;
    const int result = SaveRiskDatabase(m_read, m_risks, &stored, m_readAt);
    if (result == kServerOk) {
        // The stored list may differ from the edited one, because the save merges in what the
        // server holds. It becomes the new base for the next save, and the old indexes no longer
        // apply to it.
        m_read = stored;
        m_risks = stored;
        m_readAt = eachAsRead(m_risks.size());
        showMessage(kUpdated, PromptIcon::Information);
        return true;
    }
    // Another user's update, or other sessions' saves that kept coming while the user was asked: the
    // save told it, and the window keeps its risks for another save.
    if (result == kProjectLocked || result == ombrix::kSaveStopped)
        return false;
    QString text;
    CServerError().ReportServerError(result, 0, text);
    showMessage(kUpdateFailed.arg(text), PromptIcon::Information);
    return false;
}

} // namespace dravik
