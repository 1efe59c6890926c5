#pragma once

#include <QString>

#include <optional>

namespace dravik {

// The private folder where attachments are fetched, packed and unpacked. A name that comes
// from the server never chooses a local path: it must be a plain file name, and it is used only
// inside this folder. The folder is the user's own (mode 0700) in the program's data folder and
// outlives the session: an opened attachment may be edited and saved in place, and what the user
// saved must still be there after the program has gone. Nothing lands in the shared temporary
// folder and nothing is written beside the user's files except a file the user chose.
class AttachmentFolder {
public:
    // Suffix of a packed attachment, and the zlib mode it is packed with (level 6, filtered).
    static const QString kPackedSuffix; // ".gz"
    static constexpr const char* kPackMode = "wb6f";

    // The most a file chosen for attaching may hold. The whole file is packed and sent while the
    // status change is stored, so it is refused when chosen rather than held up at that moment.
    static constexpr qint64 kMaxAttachmentBytes = qint64(25) << 20;
    // The most a downloaded attachment may hold once unpacked, the most the module takes from the
    // server in one piece.
    static constexpr qint64 kMaxDownloadBytes = qint64(256) << 20;
    // What a refusal calls a file to attach: "more than the 25 MB an attachment may hold".
    static const QString kAttachmentKind; // "an attachment"

    // "attachments" in the program's data folder (under $XDG_DATA_HOME); empty when there is none.
    static QString defaultLocation();

    explicit AttachmentFolder(const QString& location = defaultLocation());
    ~AttachmentFolder();
    AttachmentFolder(const AttachmentFolder&) = delete;
    AttachmentFolder& operator=(const AttachmentFolder&) = delete;

    // The name itself when it is a plain file name: not empty, not "." or "..", without "/" or
    // "\\" and without control characters; nullopt otherwise.
    static std::optional<QString> safeFileName(const QString& serverName);

    // Whether a file is packed before upload: a name of 12 or more characters that does not end
    // with the link list's name "dvk_url.url" (compared with case); the link list travels as it is.
    static bool needsPacking(const QString& fileName);

    // The folder, created when missing and brought back to mode 0700 when its mode is wider; empty
    // when it can't be had (no data folder, not a plain folder, not the user's).
    QString path();

    // Where an attachment of that server name is kept in the folder; nullopt for a refused name
    // or when there is no folder.
    std::optional<QString> localPathFor(const QString& serverName);

    // The file to upload for a local file: the file itself when it travels unpacked, else a packed
    // copy in the folder under its name plus ".gz" (remove it with discard after the upload);
    // nullopt when packing fails. A file that must not be sent at all (not a regular file, or more
    // than kMaxAttachmentBytes) or could not be packed (a full disk) says why, for "...: <why>"; why
    // stays empty for one that could not be read, which the module reports itself when it is sent as
    // it is.
    std::optional<QString> packForUpload(const QString& localFile, QString* why = nullptr);

    // The name the server stores for a local file: its name, with ".gz" when it is packed.
    static QString sentName(const QString& localFile);

    // A fetched file in the folder, unpacked when its name ends in ".gz" (with case): the packed
    // file is removed and the unpacked path returned. Files not in the folder are refused.
    std::optional<QString> unpackDownload(const QString& fetchedFile);

    // Copies a file of the folder to the place the user chose, replacing what is there only once
    // the whole copy reached the disk; the copy is never executable. A failed copy leaves what was
    // there as it was, and error says why.
    bool deliverTo(const QString& fileInFolder, const QString& userPath, QString* error = nullptr);

    // Removes a file of the folder (a packed copy after its upload); files elsewhere are left alone.
    void discard(const QString& fileInFolder);

    // Whether a path lies directly in the folder.
    bool contains(const QString& file);

private:
    QString m_location;
};

// The program's attachment folder: the one installed, else one in the default location.
AttachmentFolder& attachmentFolder();
// Installs a folder in the program's place (the caller keeps it alive; a test keeps its files apart
// this way); nullptr goes back to the default one. Returns the one installed before, if any.
AttachmentFolder* setAttachmentFolder(AttachmentFolder* folder);

} // namespace dravik
