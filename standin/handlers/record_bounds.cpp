/*
 * Tests stored records against two request records that hold the lowest and highest values wanted.
 * RecordBounds::matches joins one check per field with &&, so the first field out of range settles
 * the answer, and each helper has its own rule for a bound that was not given. Text bounds go
 * through patternMatches, so a text field meets two patterns rather than an alphabetical range.
 * Both bound records are kept as members and not changed here, so one object can test many
 * records.
 */
#include "standin/handlers/record_bounds.h"

#include <string>

#include "serverapi/wire/numbers.h"

namespace standin {

namespace {

// Only the upper bound can be open: with low 5 and high 0, a value of 9 passes and 4 fails. A low
// of 0 still keeps negative values out.
bool inRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && (high <= 0 || value <= high);
}

bool timeInRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value == 0 || inRange(value, low, high);
}

bool codeInRange(char value, char low, char high)
{
    // One missing bound opens the whole check, unlike numbers, where the low bound holds on its
    // own.
    if (value == 0 || low == 0 || high == 0)
        return true;
    // Where char is signed, byte 0xE9 would compare as -23 and fall below 'A'; unsigned it is 233.
    const auto v = static_cast<unsigned char>(value);
    return v >= static_cast<unsigned char>(low) && v <= static_cast<unsigned char>(high);
}

bool textMatches(const std::string& value, const std::string& low, const std::string& high)
{
    return (low.empty() || RecordBounds::patternMatches(low, value))
        && (high.empty() || RecordBounds::patternMatches(high, value));
}

bool costInRange(const std::string& value, const std::string& low, const std::string& high)
{
    // As text "9" would sort after "10", so both sides are turned into numbers first.
    const double v = ombrix::numbers::leadingReal(value);
    return (low.empty() || v >= ombrix::numbers::leadingReal(low))
        && (high.empty() || v <= ombrix::numbers::leadingReal(high));
}

} // namespace

RecordBounds::RecordBounds(const ombrix::ReportRecord& low, const ombrix::ReportRecord& high)
    : m_low(low)
    , m_high(high)
{
}

bool RecordBounds::wantsDeleted() const
{
    return m_low.project == "#";
}

bool RecordBounds::patternMatches(std::string_view pattern, std::string_view text)
{
    // Greedy matching with one step of backtracking per '*', linear in practice.
    std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    // star is the place of the last '*' and mark the end of the run it has taken so far. With
    // "a*c" and "abcc", the first 'c' matches but leaves text over, so mark moves on and the
    // second 'c' is tried, which ends both together.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up: a '*' left over may stand for nothing, any other character has no
    // partner. "ab*" takes "ab", "ab*c" does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool RecordBounds::matches(const StoredRecord& record) const
{
    const ombrix::TaskListRecord& f = record.fields;
    const ombrix::ReportRecord& l = m_low;
    const ombrix::ReportRecord& h = m_high;
    // The two record types name the same field differently (taskNumber is bounded by version,
    // savedBy by submitter, outlineLevel by type). Many pairs share a type, so a wrong pairing
    // would still compile.
    return inRange(f.recordNumber, l.recordNumber, h.recordNumber) && textMatches(f.taskNumber, l.version, h.version)
        && textMatches(f.savedBy, l.submitter, h.submitter)
        && timeInRange(f.creationTime, l.creationTime, h.creationTime)
        && timeInRange(f.firstTime, l.firstTime, h.firstTime) && textMatches(f.owner, l.solver, h.solver)
        && timeInRange(f.secondTime, l.secondTime, h.secondTime) && textMatches(f.reviewer, l.verifier, h.verifier)
        && timeInRange(f.thirdTime, l.thirdTime, h.thirdTime) && costInRange(f.cost, l.cost, h.cost)
        && codeInRange(f.milestone, l.criticality, h.criticality) && codeInRange(f.priority, l.priority, h.priority)
        && codeInRange(f.status, l.status, h.status) && codeInRange(f.outlineLevel, l.type, h.type)
        && codeInRange(f.reviewStatus, l.reviewStatus, h.reviewStatus) && codeInRange(f.flags, l.phase, h.phase)
        && textMatches(f.name, l.description, h.description)
        && textMatches(f.functionalArea, l.functionalArea, h.functionalArea)
        && textMatches(record.release, l.release, h.release);
}

} // namespace standin
