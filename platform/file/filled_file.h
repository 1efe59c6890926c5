#pragma once

#include <QString>

namespace platform {

// A file that another writer (a library, the printer) fills under a private name it reserves beside
// the file's place is put there once all of it is on the disk: synced, given the permissions any new
// file gets, then renamed over the old one. The place is the path the user chose, or the regular
// file a link there leads to; a device, a pipe, a socket or a folder is never replaced.

// The file the filled file will replace, beside which its name is reserved. Empty, with the reason
// in error ("it is a device, not a file"), when nothing may be written there.
QString placeForFilledFile(const QString& target, QString* error);

// On failure the filled file is removed, the old one stays as it was, and error says why.
bool putFilledFileInPlace(const QString& filled, const QString& target, QString* error);

// Why a filled file came out short when its writer says nothing of it (a printer never does): the
// disk is asked by adding to the file, which is to be removed anyway. The system's reason when that
// fails as well ("No space left on device"); empty when it does not.
QString whyFilledFileIsShort(const QString& filled);

} // namespace platform
