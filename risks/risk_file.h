#pragma once

#include <QString>

#include <functional>

namespace dravik {

class Session;

// Risk files (.rsk) hold the risk database text as the server keeps it, in the server's 8-bit code
// page, byte for byte.
class RiskFile {
public:
    static const QString kFilter;
    static const QString kNoRisksToExport;
    static const QString kNoConnection;
    static const QString kExportFailed; // %1: the server's code

    // Export of the database stored on the server (not of unsaved edits): the stored text, exactly
    // as read, into the file the user chooses. choosePath gets the default name and gives the path,
    // empty when the user cancelled.
    static void exportDatabase(
        const std::function<QString(const QString& defaultName)>& choosePath, const Session& session);
};

} // namespace dravik
