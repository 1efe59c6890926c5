#pragma once

#include <QIODevice>
#include <QString>

#include <zlib.h>

namespace dravik {

// gzip packing of attachment files (RFC 1952, written by zlib). Results are 1 for success and -1
// for failure; on failure nothing half-written is left behind. Files written here never carry
// execute permission.

// Copies an open device into an open gzip stream in 16 KiB blocks; closes both.
int GzWriteFromFile(QIODevice& source, gzFile target);
// Copies an open gzip stream into an open device in 16 KiB blocks; closes both.
int GzReadToFile(gzFile source, QIODevice& target);

// Packs path into gzPath with a zlib mode such as "wb6f". A source that can't be opened creates
// no packed file.
int CompressFileToGz(const QString& path, const QString& gzPath, const char* mode);
// Unpacks gzPath into outPath, replacing it.
int DecompressGzFile(const QString& gzPath, const QString& outPath);

} // namespace dravik
