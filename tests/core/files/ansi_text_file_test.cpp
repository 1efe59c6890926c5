// The one store of the program's 8-bit exchange files: bytes as the server keeps them, the user asked
// before a character is lost, and a write that fails leaves the old file whole.
#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <sys/resource.h>

#include "core/files/ansi_text_file.h"
#include "core/text/code_page_check.h"
#include "core/prompt.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::AnsiTextFile;
using dravik::PromptAnswer;
using Outcome = dravik::AnsiTextFile::WriteOutcome;

QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class AnsiTextFileTest : public testing::Test {
protected:
    QString filePath(const char* name) const { return QString::fromStdString(m_dir.file(name).string()); }

    testsupport::TempDir m_dir;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope{ m_prompt };
};

TEST_F(AnsiTextFileTest, KeepsTheServersBytesAndReadsUpToAZero)
{
    const QString path = filePath("p.rsk");
    const QString text = QStringLiteral("<1,Caf\u00E9 \u20AC>\r\n");
    ASSERT_EQ(AnsiTextFile::write(path, text), Outcome::Written);
    EXPECT_EQ(bytes(path), QByteArray("<1,Caf\xE9 \x80>\r\n"));
    EXPECT_EQ(AnsiTextFile::read(path), text);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray("\0tail", 5));
    file.close();
    EXPECT_EQ(AnsiTextFile::read(path), text);
    EXPECT_EQ(AnsiTextFile::read(filePath("missing.rsk")), std::nullopt);
    EXPECT_TRUE(m_prompt.messages().empty());
}

TEST_F(AnsiTextFileTest, CharactersTheFileCannotHoldAreNamedFirst)
{
    const QString path = filePath("Demo.cal");
    ASSERT_EQ(AnsiTextFile::write(path, QStringLiteral("old\n")), Outcome::Written);
    const QString text = QStringLiteral("<CALENDER>\n<12,25,\u015Awi\u0119to>\n");

    m_prompt.answer(PromptAnswer::No);
    EXPECT_EQ(AnsiTextFile::write(path, text), Outcome::Declined);
    EXPECT_EQ(bytes(path), QByteArray("old\n"));
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_EQ(m_prompt.messages()[0].defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(m_prompt.messages()[0].text.contains(QStringLiteral("File \"Demo.cal\", line 2: \u015A \u0119")))
        << m_prompt.messages()[0].text.toStdString();

    m_prompt.answer(PromptAnswer::Yes);
    EXPECT_EQ(AnsiTextFile::write(path, text), Outcome::Written);
    EXPECT_EQ(bytes(path), QByteArray("<CALENDER>\n<12,25,?wi?to>\n"));
}

// A write cut short half-way (here by the file size limit, as a full disk would) must not leave a
// broken file where the good one was.
TEST_F(AnsiTextFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QString path = filePath("Demo.rsk");
    const QByteArray old = QByteArray("<RISK_DB>\n<ENDRISK_DB>\n");
    ASSERT_EQ(AnsiTextFile::write(path, QString::fromLatin1(old)), Outcome::Written);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome outcome = AnsiTextFile::write(path, QString(100000, u'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(outcome, Outcome::Failed);
    EXPECT_EQ(bytes(path), old);
    ASSERT_EQ(m_prompt.messages().size(), 1u);
    EXPECT_TRUE(m_prompt.messages()[0].text.startsWith(QStringLiteral("Could not write the file '")))
        << m_prompt.messages()[0].text.toStdString();
}

// Any name the system takes can be written, the longest ones too: the writer's own new file beside it
// keeps within the same limit.
TEST_F(AnsiTextFileTest, NamesUpToTheSystemsLongestAreWritten)
{
    for (const int length : { 200, 245, 250, 255 }) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, u'n') + QStringLiteral(".rsk");
        const QString path = filePath(name.toLatin1().constData());
        ASSERT_EQ(AnsiTextFile::write(path, QStringLiteral("<RISK_DB>\n")), Outcome::Written)
            << m_prompt.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(bytes(path), QByteArray("<RISK_DB>\n"));
    }
    // Cut short between the bytes of one character, the new file's name would not be a name.
    const QString accented = QString(120, u'\u00e9') + QStringLiteral("x.rsk"); // 245 bytes
    const QString path = filePath(accented.toUtf8().constData());
    EXPECT_EQ(AnsiTextFile::write(path, QStringLiteral("<RISK_DB>\n")), Outcome::Written);
    EXPECT_TRUE(m_prompt.texts().isEmpty()) << m_prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AnsiTextFileTest, AFolderThatIsNotThereIsTold)
{
    EXPECT_EQ(AnsiTextFile::write(QStringLiteral("/nonexistent-folder/x.prs"), QStringLiteral("x")), Outcome::Failed);
    EXPECT_EQ(m_prompt.messages().size(), 1u);
}

} // namespace
