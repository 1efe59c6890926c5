/*
 * Runs server attachments through opening, saving and deleting against a fake server and a fake
 * desktop. The fixture puts one packed and one plain attachment into the fake server's state and
 * installs a private folder, into which opened files are fetched. Each test then calls the real
 * functions and compares what the server was asked for, what lies on disk and what the desktop was
 * told to open or start. The private folder is installed globally, so it has to be put back after
 * each test.
 */
#include "core/files/attachment_folder.h"
#include "core/server/attachment_opener.h"
#include "core/files/desktop_actions.h"
#include "core/files/gzip_file.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/fake_desktop.h"

#include "texts_fake_ombrix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace dravik {
namespace {

// A file that cannot be opened reads as empty, so a missing copy shows up as a failed comparison
// with the expected bytes.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

AttachmentRecord attachment(const char* name)
{
    AttachmentRecord r;
    // Type and index together form the key the fake server records for fetches and deletions; the
    // file name is not part of it.
    r.type = 'm';
    r.index = 1;
    r.fileName = QString::fromLatin1(name);
    return r;
}

class AttachmentOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session().project = QStringLiteral("P1");
        // Each test its own folder: the folder outlives the program, and tests may run side by side.
        m_folder.emplace(data.filePath(QStringLiteral("attachments")));
        // Installed before the first ASSERT below: if SetUp stops early, TearDown still runs and
        // must find the previous folder to restore.
        m_previousFolder = setAttachmentFolder(&*m_folder);
        // The server keeps a packed attachment and the plain link list.
        QTemporaryDir work;
        QFile plain(work.filePath("minutes.txt"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("agreed");
        // Closing flushes the buffered text; the compressor opens the file by name and could
        // otherwise read it empty.
        plain.close();
        ASSERT_EQ(CompressFileToGz(plain.fileName(), work.filePath("minutes.txt.gz"), "wb6f"), 1);
        // The packed bytes are copied into the state here because the work folder is deleted when
        // SetUp returns.
        m_state.attachments["minutes.txt.gz"] = readAll(work.filePath("minutes.txt.gz")).toStdString();
        m_state.attachments["dvk_url.url"] = "<URL>\nhttp://example.org/\n<URL_END>\n";
    }
    // Must happen before the members are destroyed, or the global pointer would go on pointing at
    // a dead m_folder.
    void TearDown() override { setAttachmentFolder(m_previousFolder); }

    // Declared ahead of the registration that refers to it, so it is built earlier and destroyed
    // later; the prompt and its scope follow the same order.
    texts_fake::State m_state;
    texts_fake::Registration m_registration{ m_state };
    testsupport::ScriptedPrompt m_prompt;
    PromptScope m_promptScope{ m_prompt };
    testsupport::FakeDesktop m_desktop;
    QTemporaryDir data;
    std::optional<AttachmentFolder> m_folder;
    AttachmentFolder* m_previousFolder = nullptr;
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(AttachmentOpenerTest, OpensAnUnpackedCopyFromThePrivateFolder)
{
    ASSERT_TRUE(OpenServerAttachment(attachment("minutes.txt.gz"), 100012, QString(), AttachmentMode::Open));
    ASSERT_EQ(m_state.fetchedTo.size(), 1u);
    EXPECT_EQ(
        QString::fromStdString(m_state.fetchedTo[0]), attachmentFolder().path() + QStringLiteral("/minutes.txt.gz"));
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened[0], attachmentFolder().path() + QStringLiteral("/minutes.txt"));
    EXPECT_EQ(readAll(m_desktop.opened[0]), QByteArray("agreed"));
    // The packed file was only a step on the way: once minutes.txt is written, the .gz is gone
    // from the folder.
    EXPECT_FALSE(QFile::exists(attachmentFolder().path() + QStringLiteral("/minutes.txt.gz")));
    // No execute bit for owner, group or others, so the fetched copy cannot be run directly as a
    // program.
    EXPECT_FALSE(QFile::permissions(m_desktop.opened[0]) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_TRUE(m_desktop.started.isEmpty());
}

TEST_F(AttachmentOpenerTest, WithoutAnAssociationTheUserPicksAProgramOrCancels)
{
    m_desktop.opensFiles = false;
    // No program is chosen yet, which counts as cancelling: the call still returns true, and
    // nothing is started.
    EXPECT_TRUE(OpenServerAttachment(attachment("dvk_url.url"), 100012, QString(), AttachmentMode::Open));
    EXPECT_EQ(m_desktop.captions, QStringList{ QStringLiteral("Open with...") });
    EXPECT_TRUE(m_desktop.started.isEmpty());

    m_desktop.chosenProgram = QStringLiteral("/usr/bin/viewer");
    EXPECT_TRUE(OpenServerAttachment(attachment("dvk_url.url"), 100012, QString(), AttachmentMode::Open));
    // The file is the program's one argument, never part of a command line.
    EXPECT_EQ(m_desktop.started,
        QStringList{ QStringLiteral("/usr/bin/viewer|") + attachmentFolder().path() + QStringLiteral("/dvk_url.url") });
}

TEST_F(AttachmentOpenerTest, SavingWritesOnlyTheChosenFileAndStartsNothing)
{
    QTemporaryDir user;
    const QString chosen = user.filePath("copy of minutes.txt");
    ASSERT_TRUE(OpenServerAttachment(attachment("minutes.txt.gz"), 100012, chosen, AttachmentMode::SaveAs));
    EXPECT_EQ(readAll(chosen), QByteArray("agreed"));
    // Listing the whole folder proves that neither the .gz nor a temporary file was left beside
    // the chosen one.
    EXPECT_EQ(QDir(user.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
        QStringList{ QStringLiteral("copy of minutes.txt") });
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    EXPECT_TRUE(m_desktop.started.isEmpty());
}

TEST_F(AttachmentOpenerTest, FetchingAndDeletingNameTheSameAttachmentWhateverItsIndex)
{
    for (int index : { 0x00, 0x7F, 0x80, 0xFF }) {
        SCOPED_TRACE(index);
        AttachmentRecord entry = attachment("dvk_url.url");
        // Where char is signed, 0x80 becomes -128 and 0xFF becomes -1. The recorded keys must
        // still read 128 and 255, so both calls have to widen the index as unsigned; a plain
        // conversion to int would fail for these two values.
        entry.index = static_cast<char>(index);
        ASSERT_TRUE(OpenServerAttachment(entry, 100012, QString(), AttachmentMode::Open));
        int result = 0;
        EXPECT_TRUE(CServerCall().DeleteAttachment(entry, 100012, result));
        ASSERT_FALSE(m_state.fetchedKeys.empty());
        ASSERT_FALSE(m_state.deletedKeys.empty());
        EXPECT_EQ(m_state.fetchedKeys.back(), std::make_pair(int('m'), index));
        EXPECT_EQ(m_state.deletedKeys.back(), m_state.fetchedKeys.back());
    }
}

TEST_F(AttachmentOpenerTest, NamesThatAreNotPlainFileNamesAreNeverFetched)
{
    for (const char* name : { "../x", "/etc/x", "..", "" }) {
        EXPECT_FALSE(OpenServerAttachment(attachment(name), 100012, QString(), AttachmentMode::Open)) << name;
    }
    // A false result alone could also mean a failed fetch; the empty list shows that the name was
    // refused before anything was fetched.
    EXPECT_TRUE(m_state.fetchedTo.empty());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

TEST_F(AttachmentOpenerTest, OpeningAWrittenReport)
{
    // Neither report exists as far as this test arranges, so what separates the two calls is the
    // path: a relative one is refused with a message, an absolute one goes to the desktop.
    OpenWithAssociatedProgram(QStringLiteral("report.html"));
    EXPECT_EQ(m_prompt.texts(), QStringList{ QStringLiteral("Could not open the file.") });
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    OpenWithAssociatedProgram(QStringLiteral("/tmp/report.html"));
    EXPECT_EQ(m_desktop.opened, QStringList{ QStringLiteral("/tmp/report.html") });
}

TEST_F(AttachmentOpenerTest, StoredLinksOpenOnlyWhenTheyAreWebLinks)
{
    EXPECT_TRUE(openStoredLink(QStringLiteral("https://example.org/plan")));
    EXPECT_FALSE(openStoredLink(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(openStoredLink(QStringLiteral("/usr/bin/xterm")));
    EXPECT_EQ(m_desktop.urls, QStringList{ QStringLiteral("https://example.org/plan") });
    // A refused link must not fall back to being opened as a local file either.
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

} // namespace
} // namespace dravik
