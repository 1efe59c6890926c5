// A risk-log event kept in the user's data folder until the log holds it: the reader never fails, an
// event it reads is one whole event the log can take, and a file it reads is written and read back the
// same.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "core/files/pending_risk_log_events.h"
#include "core/text/risk_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    using Parsed = PendingRiskLogEvents::Parsed;
    const std::optional<Parsed> parsed = PendingRiskLogEvents::parse(fuzzcheck::text(data, size));
    if (!parsed)
        return 0;
    const std::optional<Parsed> again
        = PendingRiskLogEvents::parse(PendingRiskLogEvents::format(parsed->place, parsed->eventText));
    FUZZ_CHECK(again && again->place == parsed->place && again->eventText == parsed->eventText);
    // Appended to a log, it is one event more, and the log's end stays its end.
    const QString log = QStringLiteral("<RISKLOG_DB>\n<ENDRISKLOG_DB>\n");
    const QString appended = appendRiskLogEvent(log, parsed->eventText).text;
    FUZZ_CHECK(appended.endsWith(QStringLiteral("<ENDRISKLOG_DB>\n")));
    FUZZ_CHECK(parseRiskLog(appended).size() == 1);
    return 0;
}
