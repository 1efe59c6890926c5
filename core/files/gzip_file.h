#pragma once

#include <QIODevice>
#include <QString>

#include <zlib.h>

namespace dravik {

// gzip packing of attachment files (RFC 1952, written by zlib). Results are 1 for success and -1
// for failure; on failure nothing half-written is left behind, and an earlier file stays as it was.
// Files unpacked here never carry execute permission.

// A limit of bytes taken or given, for the functions below: none.
inline constexpr qint64 kNoGzLimit = -1;

// Copies an open device into an open gzip stream in 16 KiB blocks; closes both. A source that holds
// more than sizeLimit bytes (it may grow while it is read) fails.
int GzWriteFromFile(QIODevice& source, gzFile target, qint64 sizeLimit = kNoGzLimit);

// Packs path into gzPath with a zlib mode such as "wb6f". A source that can't be opened, or holds
// more than sizeLimit bytes, creates no packed file. On failure why, when given, says the reason (the
// system's, for a full disk or a file-size limit).
int CompressFileToGz(const QString& path, const QString& gzPath, const char* mode, qint64 sizeLimit = kNoGzLimit,
    QString* why = nullptr);
// Unpacks gzPath into outPath, replacing it only once all of it is there; more than sizeLimit
// unpacked bytes fail: a few packed bytes can stand for gigabytes. A link, or anything but a regular
// file, in outPath's place is never written.
int DecompressGzFile(const QString& gzPath, const QString& outPath, qint64 sizeLimit = kNoGzLimit);

} // namespace dravik
