#pragma once

#include <QString>

namespace platform {

// A file that another writer (a library, the printer) filled under a private name it reserved beside
// its place is put there once all of it is on the disk: synced, given the permissions any new file
// gets, then renamed over the old one. On failure the filled file is removed, the old one stays as
// it was, and error says why.
bool PutFilledFileInPlace(const QString& filled, const QString& target, QString* error);

} // namespace platform
