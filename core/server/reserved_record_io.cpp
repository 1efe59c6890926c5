/*
 * Reads and writes the three texts of a reserved record, turning CServerCall's bool and code into
 * optional or RecordRead results. Reads go through ReadReportDetails; writes drive IOmbrix7
 * directly.
 */
#include "core/server/reserved_record_io.h"

#include "core/server/ombrix7_client.h"
#include "core/server/server_call.h"
#include "core/session.h"

namespace dravik {

std::optional<ReservedTexts> ReservedRecordIo::read(int reportNo, int* result)
{
    ReservedTexts texts;
    int code = 0;
    CServerCall call;
    const bool ok = call.ReadReportDetails(reportNo, texts.rep, texts.res, texts.ver, code);
    if (result)
        *result = code;
    if (!ok)
        return std::nullopt;
    return texts;
}

RecordRead<ReservedTexts> ReservedRecordIo::readTexts(int reportNo)
{
    int code = 0;
    if (auto texts = read(reportNo, &code))
        return *texts;
    return RecordRead<ReservedTexts>::failed(recordReadReason(code), code);
}

std::optional<int> ReservedRecordIo::write(
    int reportNo, const QString& rep, const QString& res, const QString& ver, int writeIn)
{
    // Stays empty when withClient catches an exception before the assignment, which is how callers
    // tell "not sent" from a server code.
    std::optional<int> result;
    CServerCall::withClient<IOmbrix7>([&](IOmbrix7& client) {
        const Session& s = session();
        // A writeIn of 5 (kRep | kVer) stores rep and ver and leaves res alone.
        result = client.WriteReportInfo(s.project, s.userId, s.password, reportNo, rep, res, ver, writeIn);
        return true;
    });
    return result;
}

} // namespace dravik
