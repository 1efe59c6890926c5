#pragma once

#include "serverapi/wire/report_record.h"
#include "standin/store/record_store.h"

namespace standin {

// The range query over a project's records: two request records give the lowest and the highest
// value wanted of each field (fields 20 to 234 in the list record's order, and the release).
//   - numbers and the server's times: low <= value <= high; a high of 0 or less leaves the range
//     open upwards, and a time the record never had (0) is in every range;
//   - cost: compared as numbers, each bound only when given;
//   - single-character codes: compared as bytes when both bounds are given; a record's code that
//     was never set is in every range;
//   - texts: the low text is a pattern ('*' stands for any run of characters; empty or "*" takes
//     everything), and so is the high text when it is given.
class RecordBounds {
public:
    RecordBounds(const ombrix::ReportRecord& low, const ombrix::ReportRecord& high);

    bool matches(const StoredRecord& record) const;
    // The bound records name the project "#" when they ask for the deleted records.
    bool wantsDeleted() const;

    // '*' matches any run of characters, every other character itself.
    static bool patternMatches(std::string_view pattern, std::string_view text);

private:
    ombrix::ReportRecord m_low;
    ombrix::ReportRecord m_high;
};

} // namespace standin
