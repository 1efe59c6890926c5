#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

#include "platform/file/whole_file.h"

#include <functional>
#include <optional>

namespace dravik {

// Every file the program reads or writes, each text file kept in one encoding that its writer and its
// reader share.
enum class TextFile {
    ResponseTemplate, // "resp.tpt" and "revw.tpt" in the Dvk folder
    CodePageExchange, // calendar, risk and resource files (.cal, .rsk, .prs)
    TaskTemplate, // templates/*.tsk
    CalendarTemplate, // templates/calendar.tsw
    MailTemplate, // a "$$ " subject line, then rich text (.mt1 ... .mt7, .sig)
    ProjectInfoDocument, // the project information's rich text saved as a file
    ColumnWidths, // listwdth.dat
    HtmlPage,
    UrlList, // a task's list of links, kept on the server as an attachment
    Tips, // tips.txt beside the program
    ViewOptions, // "<project>set.cfg" in the Dvk folder, binary
    ConnectionSettings, // "dvkconfg.con" in the Dvk folder, readable by its owner only
    SavedAttachment, // an attachment saved where the user chose, binary
    ProtectionKey, // the user's key that seals stored passwords, binary, readable by its owner only
    InstallerUserInfo, // the installer's "userinfo.txt", quoted in the feedback mail
    UpdateLockNote, // which program of this machine holds a project's update lock, readable by its owner only
    PendingRiskLogEvent, // a risk-log event kept until the log holds it, readable by its owner only
};

enum class TextEncoding {
    Windows1252, // the server's code page: every 8-bit file the program shares with it or with users
    Utf8,
    None, // binary: its bytes stand as they are
};

struct TextFileRule {
    const char* what; // "a calendar, risk or resource file", for a refusal
    // The program's own files are never written through a link; a file the user chose may be a link
    // to a regular file. Neither is ever written in place of a device, a pipe, a socket or a folder.
    platform::FileOwner owner;
    TextEncoding encoding;
    qint64 limit; // bytes read at most
    bool readsPrefix; // a longer file is read up to the limit instead of refused
    bool readsEarlierUtf8; // an earlier build wrote it in UTF-8: such bytes still read as written
    bool ownerOnly = false; // holds a secret: created readable and writable by its owner alone
    bool neverExecutable = false; // comes from elsewhere: never made a program, whatever it replaces
    bool readOnlyAsItself = false; // kept in the program's private folder: never read through a link
};

// The one store of the program's files: what encoding each text file is in, how much of a file is
// read, and writing that replaces a file only when every byte reached it.
class TextStore {
public:
    static const TextFileRule& rule(TextFile kind);

    // The text in the file's encoding. A Windows-1252 file goes through the code-page gate, which
    // throws CodePageRefusal for a character the user did not agree to lose.
    static QByteArray encode(TextFile kind, const QString& text);
    static QString decode(TextFile kind, const QByteArray& bytes);

    // The file's bytes, opened only as a regular file and never beyond the kind's limit. nullopt with
    // "The file '<path>' can't be read: <reason>." in refusal otherwise; a file too large names its
    // size and the limit.
    static std::optional<QByteArray> readBytes(TextFile kind, const QString& path, QString* refusal = nullptr);
    static std::optional<QString> read(TextFile kind, const QString& path, QString* refusal = nullptr);

    // Writes the file whole or not at all: the bytes go to a file beside it, which replaces it only
    // once every byte was written and synced, and only where the kind's rule lets a file be written.
    // An owner-only file is never, not even empty, readable by others, and an older one others could
    // read is narrowed first. On failure the old file, or whatever stands in its place, stays as it
    // was and error says why.
    static bool writeBytes(TextFile kind, const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // The same with the bytes read from source to its end; a source that can't be read, or holds
    // more than the kind's limit, fails the write as well, with its reason.
    static bool writeFrom(TextFile kind, const QString& path, QIODevice& source, QString* error = nullptr);
    // The same with the bytes that fill writes into the file as it makes them, so that a large file
    // is never held whole; fill returns false when a write of its own failed.
    static bool writeWith(
        TextFile kind, const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error = nullptr);
    static bool write(TextFile kind, const QString& path, const QString& text, QString* error = nullptr);

    // Writes a file that is not there yet, whole or not at all, and never over one: another run that
    // looks finds no file or the whole of it. False when a file is there already (error then empty)
    // or the write failed (error says why).
    static bool create(TextFile kind, const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // "Could not write the file '<path>'\n<error>", told to the user.
    static void tellWriteFailure(const QString& path, const QString& error);
};

} // namespace dravik
