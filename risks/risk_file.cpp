/*
 * Exports the risk database the server holds to a file: reads the record, tells the user about an
 * error or an empty database, and only then asks for a path and writes.
 */
#include "risks/risk_file.h"

#include "core/files/ansi_text_file.h"
#include "core/prompt.h"
#include "core/server/reserved_record_io.h"
#include "core/text/risk_text.h"
#include "core/server/server_call.h"
#include "core/session.h"

namespace dravik {

const QString RiskFile::kFilter = QStringLiteral("Tembrel risk Files(*.rsk)");
const QString RiskFile::kNoRisksToExport = QStringLiteral("There are no risks in the risk databse to export.");
const QString RiskFile::kNoConnection
    = QStringLiteral("Could not established connection with Quorvex Server.\nPlease check help for trouble shooting.");
const QString RiskFile::kExportFailed
    = QStringLiteral("Could not export risk database, server returned error number %1");

void RiskFile::exportDatabase(
    const std::function<QString(const QString& defaultName)>& choosePath, const Session& session)
{
    int result = 0;
    const auto texts = ReservedRecordIo::read(kRiskRecord, &result);
    if (!texts) {
        if (result == kProjectLocked)
            return; // told by the read
        // Results from -15 to -11 and from -5 to -2 get the connection message. Any other, -6 for
        // example, is shown with its number.
        const bool noConnection = (result >= -15 && result <= -11) || (result >= -5 && result <= -2);
        showMessage(noConnection ? kNoConnection : kExportFailed.arg(result), PromptIcon::Information);
        return;
    }
    // Parsing serves only to see whether there is any risk; what is written below is the record's
    // text as read, not one built again from the risks.
    if (ParseRiskDatabase(texts->rep).isEmpty()) {
        showMessage(kNoRisksToExport, PromptIcon::Information);
        return;
    }
    const QString path = choosePath ? choosePath(session.project + QStringLiteral(".rsk")) : QString();
    // An empty path, also the result when no choosePath was given, ends the export without a
    // message.
    if (path.isEmpty())
        return;
    AnsiTextFile::write(path, texts->rep);
}

} // namespace dravik
