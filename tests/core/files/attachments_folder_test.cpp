/*
 * Checks the folder that holds attachments on their way up or down, and the text format for lists
 * of links. An AttachmentFolder turns a bare file name into a path directly inside itself;
 * unpacking, delivering and discarding then act on such paths and refuse or leave alone a file
 * from elsewhere, while packing takes the user's own file as its source. Modes, contents and
 * leftovers are read back from real folders on disk. XDG_DATA_HOME has to be set before the tests
 * run.
 */
#include "core/files/attachment_folder.h"
#include "core/files/gzip_file.h"
#include "core/text/url_list_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace dravik {
namespace {

void writeAll(const QString& path, const QByteArray& bytes)
{
    // The file is flushed and closed when f goes out of scope, so callers can read it back at
    // once. A failed ASSERT ends only this helper, not the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct NameCase {
    const char* name;
    bool accepted;
};

// GoogleTest finds this by the argument's type. Without it a failing case would be shown as the
// struct's raw bytes; the string printer also escapes control characters, so a name with a line
// break stays on one line.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.name));
}

class AttachmentNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(AttachmentNameTest, OnlyPlainFileNamesAreUsed)
{
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(AttachmentFolder::safeFileName(name).has_value(), GetParam().accepted) << GetParam().name;
    AttachmentFolder folder;
    const auto local = folder.localPathFor(name);
    ASSERT_EQ(local.has_value(), GetParam().accepted);
    if (local) {
        // The parent of the returned path must be the folder itself, so an accepted name leads
        // neither into a subfolder nor out.
        EXPECT_EQ(QFileInfo(*local).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }
}

// Leading dots alone are no reason to refuse: "..x" is a plain name, while "." and ".." are
// folders. The literal with \x01 is split because a hex escape takes in every hex digit that
// follows, so "a\x01b" would be an 'a' and the single byte 0x1B.
INSTANTIATE_TEST_SUITE_P(Cases, AttachmentNameTest,
    ::testing::Values(NameCase{ "report.doc.gz", true }, NameCase{ "..x", true }, NameCase{ "dvk_url.url", true },
        NameCase{ "../x", false }, NameCase{ "/etc/x", false }, NameCase{ "a\\b", false }, NameCase{ "", false },
        NameCase{ ".", false }, NameCase{ "..", false }, NameCase{ "a\nb", false },
        NameCase{ "a\x01"
                  "b",
            false },
        NameCase{ "x/", false }));

TEST(AttachmentFolder, IsPrivateAndOutsideTheUsersFiles)
{
    AttachmentFolder folder;
    const QString path = folder.path();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_NE(QFileInfo(path).absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    const auto permissions = QFile::permissions(path);
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// Keeps the permission, setuid, setgid and sticky bits and drops the file type. A failed stat
// gives 0, which can't pass for the expected 0700.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AttachmentFolder, LivesInTheUsersDataFolder)
{
    const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // With an empty value the prefix below would be just "/", which every absolute path matches.
    // The slash in the prefix keeps a neighbour such as /data2 from passing for /data.
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(AttachmentFolder::defaultLocation().startsWith(data + u'/'))
        << AttachmentFolder::defaultLocation().toStdString();
}

TEST(AttachmentFolder, WhatTheUserSavedOutlivesTheFolderObject)
{
    QTemporaryDir data;
    const QString location = data.filePath("dravik/attachments");
    QString saved;
    {
        AttachmentFolder folder(location);
        ASSERT_EQ(folder.path(), location);
        EXPECT_EQ(modeOf(location), 0700u);
        saved = folder.localPathFor(QStringLiteral("minutes.txt")).value_or(QString());
        writeAll(saved, "edited by the user");
    }
    EXPECT_EQ(readAll(saved), QByteArray("edited by the user"));
    EXPECT_EQ(modeOf(location), 0700u);

    // A later session finds the same folder, and makes it private again when its mode was widened.
    ASSERT_EQ(::chmod(QFile::encodeName(location).constData(), 0755), 0);
    AttachmentFolder later(location);
    EXPECT_EQ(later.path(), location);
    EXPECT_EQ(modeOf(location), 0700u);
    // This object never handed out the path, so contains has to go by where the file lies, not by
    // a record of its own calls.
    EXPECT_TRUE(later.contains(saved));
}

TEST(AttachmentFolder, ALinkOrAFileInItsPlaceIsNotUsed)
{
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString link = data.filePath("linked");
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));
    // The link leads to an existing folder, so being a link is what rules it out. An unusable
    // location shows as an empty path, and localPathFor then gives nothing even for a good name.
    EXPECT_TRUE(AttachmentFolder(link).path().isEmpty());
    EXPECT_FALSE(AttachmentFolder(link).localPathFor(QStringLiteral("a.txt")).has_value());

    const QString file = data.filePath("plain-file");
    writeAll(file, "x");
    EXPECT_TRUE(AttachmentFolder(file).path().isEmpty());
    EXPECT_TRUE(AttachmentFolder(QString()).path().isEmpty());
}

TEST(AttachmentFolder, PacksUploadsInsideTheFolderAndTheLinkListTravelsAsItIs)
{
    QTemporaryDir user;
    const QString report = user.filePath("quarterly-report.txt");
    writeAll(report, "numbers");
    const QString links = user.filePath(UrlListText::kFileName);
    writeAll(links, UrlListText::format({ QStringLiteral("http://example.org/") }).toUtf8());

    AttachmentFolder folder;
    // The path that comes back is the user's own file, not a copy, so a discard after the upload
    // must leave files outside the folder alone.
    EXPECT_EQ(folder.packForUpload(links), links);

    const auto packed = folder.packForUpload(report);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(QFileInfo(*packed).fileName(), QStringLiteral("quarterly-report.txt.gz"));
    EXPECT_TRUE(folder.contains(*packed));
    // Nothing was written beside the user's files.
    EXPECT_EQ(QDir(user.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);

    ASSERT_EQ(DecompressGzFile(*packed, folder.path() + QStringLiteral("/check")), 1);
    EXPECT_EQ(readAll(folder.path() + QStringLiteral("/check")), QByteArray("numbers"));
    folder.discard(*packed);
    EXPECT_FALSE(QFile::exists(*packed));
    folder.discard(report); // not the folder's: left alone
    EXPECT_TRUE(QFile::exists(report));
}

TEST(AttachmentFolder, PackingRuleFollowsTheName)
{
    // The length that counts is the whole path's: "/home/u/a.txt" has 13 characters and is packed,
    // "/tmp/a.txt" has 10 and is not. The link list is exempt only in its exact lower-case
    // spelling.
    EXPECT_TRUE(AttachmentFolder::needsPacking(QStringLiteral("/home/u/a.txt")));
    EXPECT_FALSE(AttachmentFolder::needsPacking(QStringLiteral("/home/u/dvk_url.url")));
    EXPECT_TRUE(AttachmentFolder::needsPacking(QStringLiteral("/home/u/DVK_URL.URL")));
    EXPECT_FALSE(AttachmentFolder::needsPacking(QStringLiteral("/tmp/a.txt"))); // shorter than 12
}

TEST(AttachmentFolder, UnpacksDownloadsAndDeliversOnlyTheChosenFile)
{
    AttachmentFolder folder;
    QTemporaryDir source;
    writeAll(source.filePath("plan.xls"), "sheet");
    const auto fetched = folder.localPathFor(QStringLiteral("plan.xls.gz"));
    ASSERT_TRUE(fetched.has_value());
    ASSERT_EQ(CompressFileToGz(source.filePath("plan.xls"), *fetched, "wb6f"), 1);

    const auto unpacked = folder.unpackDownload(*fetched);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(*unpacked, folder.path() + QStringLiteral("/plan.xls"));
    EXPECT_FALSE(QFile::exists(*fetched));
    EXPECT_EQ(readAll(*unpacked), QByteArray("sheet"));

    // Capital ".GZ" stays packed under its name; a file outside the folder is refused.
    const auto capital = folder.localPathFor(QStringLiteral("x.GZ"));
    writeAll(*capital, "raw");
    EXPECT_EQ(folder.unpackDownload(*capital), capital);
    EXPECT_EQ(folder.unpackDownload(source.filePath("plan.xls")), std::nullopt);

    QTemporaryDir user;
    const QString chosen = user.filePath("my copy.xls");
    // The old content is longer than the new, so writing over it without cutting the file would
    // show up as "sheet and longer content".
    writeAll(chosen, "older and longer content");
    QFile::setPermissions(chosen, QFile::permissions(chosen) | QFile::ExeOwner);
    ASSERT_TRUE(folder.deliverTo(*unpacked, chosen));
    EXPECT_EQ(readAll(chosen), QByteArray("sheet"));
    EXPECT_FALSE(QFile::permissions(chosen) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_EQ(
        QDir(user.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{ QStringLiteral("my copy.xls") });
    EXPECT_FALSE(folder.deliverTo(source.filePath("plan.xls"), chosen));
}

// format writes the links in the order given and ParseUrlList returns the last one first, so a
// list sent through both comes back reversed. The markers match in either letter case, a missing
// end marker still yields the links, and a link before the start marker is not counted.
TEST(UrlListText, LinksComeBackInReverseOrder)
{
    EXPECT_EQ(UrlListText::format({ QStringLiteral("http://a.example/"), QStringLiteral("ftp://b.example/f") }),
        QStringLiteral("<URL>\nhttp://a.example/\nftp://b.example/f\n<URL_END>\n"));
    EXPECT_EQ(ParseUrlList(QStringLiteral("<url>\nhttp://a.example/\nhttp://b.example/\n<url_end>\n")),
        (QStringList{ QStringLiteral("http://b.example/"), QStringLiteral("http://a.example/") }));
    EXPECT_EQ(
        ParseUrlList(QStringLiteral("<URL>\nhttp://a.example/")), QStringList{ QStringLiteral("http://a.example/") });
    EXPECT_TRUE(ParseUrlList(QStringLiteral("http://a.example/\n<URL>\n<URL_END>\n")).isEmpty());
}

struct LinkCase {
    const char* link;
    bool openable;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.link));
}

class OpenableLinkTest : public ::testing::TestWithParam<LinkCase> { };

TEST_P(OpenableLinkTest, OnlyWebAndFtpLinksOpen)
{
    EXPECT_EQ(UrlListText::isOpenableLink(QString::fromLatin1(GetParam().link)), GetParam().openable)
        << GetParam().link;
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenableLinkTest,
    ::testing::Values(LinkCase{ "http://example.org/a?b=c", true }, LinkCase{ "HTTPS://example.org", true },
        LinkCase{ "ftp://files.example.org/x.zip", true }, LinkCase{ "file:///etc/passwd", false },
        LinkCase{ "/usr/bin/xterm", false }, LinkCase{ "javascript:alert(1)", false },
        LinkCase{ "mailto:a@b.c", false }, LinkCase{ "smb://host/share", false }, LinkCase{ "http://", false },
        LinkCase{ "", false }));

} // namespace
} // namespace dravik
