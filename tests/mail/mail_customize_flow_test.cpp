/*
 * Checks the steps behind the mail customizing dialog without opening it: storing and loading
 * templates on the server, and listing, exporting and loading template files. The first fixture
 * logs in to a demo project and reads or writes the server directly, so the flow functions are
 * measured against what is really kept there. The second needs no server and works in a temporary
 * folder. Most tests are tables whose rows give the type row, the input, the scripted answer and
 * the expected stop or message. The record of prompts is cleared before each table row, since
 * otherwise messages of earlier rows would be compared too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/server/server_call.h"
#include "core/session.h"
#include "mail/mail_customize_flow.h"
#include "richtext/rtf_reader.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace dravik::mail {
namespace {

using richtext::RichCharFormat;
using richtext::RichDocument;

constexpr int kNewUser = 0;
constexpr int kStatusChanged = 2;
constexpr int kNoRow = -1;

// Marks table rows that end with the question itself. The test compares the pointer, not the
// letters, so a row must name this array; a literal "asked" would be taken for an expected
// message.
const char kAsked[] = "asked";
const QString kNoBody
    = QStringLiteral("You have not specified a body for the mail.\nDo you still want to set the mail template?");
const QString kNoSubject = QStringLiteral(
    "The template you have specified does not contain a subject.\nDo you still want to set the mail template?");

// An empty text adds no run at all, so the document is truly empty and not one with an empty run.
RichDocument plain(const QString& text)
{
    RichDocument doc;
    if (!text.isEmpty())
        doc.append(text, RichCharFormat{});
    return doc;
}

// What Arial 10 points, black, left-aligned text is stored as.
QString plainHtml(const QString& text)
{
    // The flow's output is compared letter by letter, so the two blanks before FACE and the order
    // of the closing tags are part of the expected form.
    return QStringLiteral("<FONT SIZE = \"2\"  FACE = \"Arial\" COLOR = \"#000000\"><DIV ALIGN=LEFT>") + text
        + QStringLiteral("</FONT></DIV>");
}

// stored() and store() talk to the server without the flow functions, so a mistake in the flow
// cannot hide itself by being made both when writing and when reading.
class MailCustomizeFlowTest : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        logInToDemo(Session::kProjectManager);
    }

    QString stored(int row)
    {
        QString text;
        int status = 0;
        // The signature has its own server calls and no type letter; mail rows are turned into the
        // letter the server knows them by.
        if (row == kSignatureRow)
            EXPECT_TRUE(CServerCall().GetSignature(text, status));
        else
            EXPECT_TRUE(CServerCall().GetMailTemplate(QLatin1Char(mailTypeRow(row).serverType), text, status));
        return text;
    }
    // The ASSERT macros need a function returning void, and a failure ends this helper, not the
    // test that called it. stored() returns a value and so has to use EXPECT.
    void store(int row, const QString& text)
    {
        int status = 0;
        if (row == kSignatureRow)
            ASSERT_TRUE(CServerCall().SetSignature(text, status));
        else
            ASSERT_TRUE(CServerCall().SetMailTemplate(QLatin1Char(mailTypeRow(row).serverType), text, status));
    }

    testsupport::ScriptedPrompt m_answers;
    // Declared after m_answers, which it is built from, so that it is also destroyed before it.
    PromptScope m_scope{ m_answers };
};

// Covers when the flow asks, where it sends the user after No, and what reaches the server. One
// missing part brings one question, but with both parts empty it stores "$$ " and a line feed
// without asking. Blanks alone count as missing.
TEST_F(MailCustomizeFlowTest, SetMailTemplateAsksAboutMissingPartsThenStores)
{
    struct Case {
        int row;
        const char* subject;
        const char* body;
        std::optional<PromptAnswer> answer; // the one question's answer, when one is asked
        CustomizeStop stop;
        const char* message; // the last message shown
        std::optional<QString> stored; // what the row holds afterwards (nullopt: left alone)
    };
    const Case cases[] = {
        { kNewUser, "Hi", "", PromptAnswer::No, CustomizeStop::Editor, kAsked, std::nullopt },
        { kNewUser, "  Hi", "  ", PromptAnswer::Yes, CustomizeStop::None, "The mail template has been set",
            QStringLiteral("$$ Hi\n") },
        { 1, "   ", "Word", PromptAnswer::No, CustomizeStop::Subject, kAsked, std::nullopt },
        { 1, "", "Word", PromptAnswer::Yes, CustomizeStop::None, "The mail template has been set",
            "$$ \n" + plainHtml("Word") },
        { 3, "", "", std::nullopt, CustomizeStop::None, "The mail template has been set", QStringLiteral("$$ \n") },
        { kSignatureRow, "", "Regards", std::nullopt, CustomizeStop::None, "The signature has been set",
            plainHtml("Regards") },
        { kNoRow, "Hi", "Word", std::nullopt, CustomizeStop::TypeList,
            "To set the mail template you need to select which a type of mail from the combo box", std::nullopt },
        { kSeparatorRow, "", "Word", PromptAnswer::Yes, CustomizeStop::TypeList,
            "To set the mail template you need to select which a type of mail from the combo box", std::nullopt },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.row << " '" << k.subject << "' '" << k.body << "'");
        m_answers.clear();
        if (k.answer)
            m_answers.answer(*k.answer);
        // Without a mail type there is no row of its own to look at, so row 4 serves as the
        // witness: its "before" must still be there afterwards.
        const int row = (k.row == kNoRow || k.row == kSeparatorRow) ? 4 : k.row;
        store(row, QStringLiteral("before"));
        EXPECT_EQ(setServerTemplate(k.row, QString::fromLatin1(k.subject), plain(QString::fromLatin1(k.body))), k.stop);
        // Holds in both directions: the first message is a Yes/No question exactly when the table
        // row supplies an answer.
        EXPECT_EQ(m_answers.messages().front().buttons == PromptButtons::YesNo, k.answer.has_value());
        if (k.message != kAsked) {
            EXPECT_EQ(m_answers.texts().last(), QString::fromLatin1(k.message));
        } else {
            // After No the question must be the last word, with no confirmation behind it.
            EXPECT_EQ(m_answers.texts().size(), 1);
        }
        EXPECT_EQ(stored(row), k.stored.value_or(QStringLiteral("before")));
    }
}

// A mail text is split only if it starts with "$$ " and has a line feed; "$$ no line feed"
// therefore stays whole as the body. A missing subject (nullopt) differs from an empty one: an
// empty mail template yields the empty subject, while a signature never yields any and keeps a
// "$$" line as text.
TEST_F(MailCustomizeFlowTest, LoadingSplitsTheSubjectFromTheBody)
{
    struct Case {
        int row;
        const char* text;
        bool loaded;
        std::optional<QString> subject;
        const char* html;
        const char* message;
    };
    const Case cases[] = {
        { kNewUser, "$$ Welcome\n<B>Hi</B>", true, QStringLiteral("Welcome"), "<B>Hi</B>", nullptr },
        { 1, "<B>plain</B>", true, std::nullopt, "<B>plain</B>", nullptr },
        { kStatusChanged, "$$ no line feed", true, std::nullopt, "$$ no line feed", nullptr },
        { 3, "", false, QString(), "", "There is currently no template set for this type of mails" },
        { kSignatureRow, "$$ kept\n<I>sig</I>", true, std::nullopt, "$$ kept\n<I>sig</I>", nullptr },
        { kSignatureRow, "", false, std::nullopt, "", "There is currently no signature text set for this project" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        m_answers.clear();
        // Written straight to the server, so the text does not first pass through the code that
        // builds the subject line.
        store(k.row, QString::fromLatin1(k.text));
        const ServerTemplate t = loadServerTemplate(k.row);
        EXPECT_EQ(t.loaded, k.loaded);
        EXPECT_EQ(t.subject, k.subject);
        EXPECT_EQ(t.html, QString::fromLatin1(k.html));
        EXPECT_EQ(m_answers.texts(), k.message ? QStringList{ QString::fromLatin1(k.message) } : QStringList{});
    }
}

TEST_F(MailCustomizeFlowTest, ServerFailuresNameTheStepAndLoseNothing)
{
    // Changed after the login in SetUp(), which still needs the real port.
    session().serverPort = 1; // nothing listens there
    const ServerTemplate t = loadServerTemplate(kNewUser);
    EXPECT_FALSE(t.loaded);
    EXPECT_EQ(t.subject, QString()) << "a failed read empties the subject";
    EXPECT_FALSE(loadServerTemplate(kSignatureRow).loaded);
    // None means that there is no field to send the user back to, not that the template was
    // stored; the failure shows only in the message.
    EXPECT_EQ(setServerTemplate(kNewUser, QStringLiteral("Hi"), plain(QStringLiteral("Word"))), CustomizeStop::None);
    EXPECT_EQ(setServerTemplate(kSignatureRow, QString(), plain(QStringLiteral("Word"))), CustomizeStop::None);
    const QStringList texts = m_answers.texts();
    // Fatal on purpose, because the loop below indexes four texts.
    ASSERT_EQ(texts.size(), 4);
    const char* firstLines[]
        = { "Could not get Mail template from server,\n", "Could not get signature text from server,\n",
              "Could not set mail template,\n", "Could not set signature text,\n" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(texts[i].startsWith(QString::fromLatin1(firstLines[i]))) << texts[i].toStdString();
        // A text equal to the first line alone would pass the check above, so the length shows
        // that the reason is attached.
        EXPECT_GT(texts[i].size(), qstrlen(firstLines[i])) << "the error text follows";
    }
}

// Needs neither login nor server. The order of the members matters: m_folder is made from m_dir,
// and m_scope from m_answers.
class TemplateFilesTest : public ::testing::Test {
protected:
    testsupport::TempDir m_dir;
    // Ends with a slash because file names are joined to it directly.
    const QString m_folder = QString::fromStdString(m_dir.path().string()) + QLatin1Char('/');
    testsupport::ScriptedPrompt m_answers;
    PromptScope m_scope{ m_answers };
};

// The extension belonging to the row selects the files, and just the last one is cut off:
// "b.mt1.mt1" is listed as "b.mt1". No row gives an empty list in silence, while the separator
// gives no list and a message.
TEST_F(TemplateFilesTest, TheListFollowsTheTypeRow)
{
    for (const char* name : { "welcome.mt1", "b.mt1.mt1", "sig.sig" }) {
        // The file is left empty and is closed when the variable goes out of scope, so the listing
        // goes by name and not by content.
        QFile f(m_folder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        int row;
        std::optional<QStringList> list;
        const char* message;
    };
    const Case cases[] = {
        { kNewUser, QStringList{ "b.mt1", "welcome" }, nullptr },
        { kSignatureRow, QStringList{ "sig" }, nullptr },
        { 1, QStringList{}, nullptr },
        { kNoRow, QStringList{}, nullptr },
        { kSeparatorRow, std::nullopt, "You need to first choose a mail type before trying to choose a template" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        m_answers.clear();
        std::optional<QStringList> list = templateListFor(k.row, m_folder);
        // Sorted so that the test does not depend on the order in which the folder is read.
        if (list)
            list->sort();
        EXPECT_EQ(list, k.list);
        EXPECT_EQ(m_answers.texts(), k.message ? QStringList{ QString::fromLatin1(k.message) } : QStringList{});
    }
    // Loading has to add the extension even though the name already ends in one, or it would look
    // for "b.mt1", which does not exist.
    EXPECT_TRUE(loadTemplateFile(kNewUser, QStringLiteral("b.mt1"), m_folder)) << "the name as listed loads";
}

// The extension is added when it is missing and left alone when present, whatever its case:
// "mine.SIG" stays as it is and "Welcome" becomes "Welcome.mt1".
TEST_F(TemplateFilesTest, ExportedTemplatesLoadBackWithTheExtensionOnce)
{
    RichDocument body;
    RichCharFormat red;
    red.color = { 255, 0, 0 };
    red.effects = richtext::kBold;
    body.append(QStringLiteral("Dear $5"), red);
    body.normalize();
    struct Case {
        int row;
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        { kNewUser, "mail.mt1", "mail.mt1" },
        { kNewUser, "Welcome", "Welcome.mt1" },
        { kSignatureRow, "mine.SIG", "mine.SIG" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.chosen);
        ASSERT_TRUE(exportTemplate(k.row, m_folder + QLatin1String(k.chosen), QStringLiteral("  Hello"), body));
        EXPECT_TRUE(QFile::exists(m_folder + QLatin1String(k.written)));
    }
    EXPECT_EQ(exportProposedPath(kNewUser, m_folder), m_folder + QStringLiteral("mail.mt1"));
    const std::optional<SplitTemplate> loaded = loadTemplateFile(kNewUser, QStringLiteral("Welcome"), m_folder);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->subject, QStringLiteral("Hello"));
    // The body comes back as RTF and is read into a document again, so the comparison covers the
    // colour and bold as well as the words.
    EXPECT_EQ(richtext::RtfReader::read(loaded->body), body);
    EXPECT_TRUE(m_answers.texts().isEmpty());
}

// A subject that the code page cannot hold needs consent before it is written. After No there must
// be no file; after Yes the characters that do not fit are replaced by "?".
TEST_F(TemplateFilesTest, ASubjectOutsideTheCodePageIsAskedAboutAndOldLatin1FilesStillLoad)
{
    RichDocument body;
    body.append(QStringLiteral("Dear $5"), RichCharFormat());
    body.normalize();
    const QString subject = QStringLiteral("Price 5€ in Łódź, 日本語");
    m_answers.answer(PromptAnswer::No);
    EXPECT_FALSE(exportTemplate(kNewUser, m_folder + QStringLiteral("cp.mt1"), subject, body));
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("cp.mt1"))) << "going back writes nothing";
    ASSERT_EQ(m_answers.texts().size(), 1);
    // Lists just the characters that would be lost. The euro sign and the ó fit, so they are
    // absent here and survive in the loaded subject.
    EXPECT_TRUE(m_answers.texts()[0].contains(QStringLiteral("Subject: Ł ź 日 本 語")))
        << m_answers.texts()[0].toStdString();

    m_answers.answer(PromptAnswer::Yes);
    ASSERT_TRUE(exportTemplate(kNewUser, m_folder + QStringLiteral("cp.mt1"), subject, body));
    const std::optional<SplitTemplate> loaded = loadTemplateFile(kNewUser, QStringLiteral("cp"), m_folder);
    ASSERT_TRUE(loaded);
    // Traced for "Łódź": Ł and ź become "?", ó and d stay, which gives "?ód?"; the three Japanese
    // characters become one "?" each.
    EXPECT_EQ(loaded->subject, QStringLiteral("Price 5€ in ?ód?, ???"));
    EXPECT_EQ(richtext::RtfReader::read(loaded->body), body);

    QFile old(m_folder + QStringLiteral("old.mt1"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The byte F6 is ö in Latin-1 and not valid UTF-8 at this place, so the file must be read as
    // single bytes for the subject to come out right.
    old.write("$$ S\xf6hne\n{\\rtf1 x}");
    old.close();
    const std::optional<SplitTemplate> latin1 = loadTemplateFile(kNewUser, QStringLiteral("old"), m_folder);
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->subject, QStringLiteral("Söhne"));
}

TEST_F(TemplateFilesTest, FailuresAreReported)
{
    const RichDocument body = plain(QStringLiteral("Word"));
    // The folder "missing" does not exist, so opening the file fails. The message must show the
    // full path with the added extension and the system's reason.
    EXPECT_FALSE(exportTemplate(kNewUser, m_folder + QStringLiteral("missing/x"), QStringLiteral("Hi"), body));
    EXPECT_FALSE(loadTemplateFile(kNewUser, QStringLiteral("nothing"), m_folder));
    EXPECT_FALSE(loadTemplateFile(kSeparatorRow, QStringLiteral("welcome"), m_folder));
    ASSERT_EQ(m_answers.texts().size(), 3);
    EXPECT_TRUE(m_answers.texts()[0].startsWith("Could not write the mail template to\n"
        + QDir::toNativeSeparators(m_folder + "missing/x.mt1") + "\nNo such file"))
        << m_answers.texts()[0].toStdString();
    EXPECT_EQ(m_answers.texts().mid(1),
        (QStringList{
            "Could not find this template", "To select a mail template you need to first select a mail type" }));
}

// Unlike storing on the server, exporting asks for a subject even for the signature. The questions
// come before the type check, but with both parts empty there is no question and the request for a
// type follows at once.
TEST_F(TemplateFilesTest, ExportAsksTheSameQuestionsForEveryRow)
{
    struct Case {
        int row;
        const char* subject;
        const char* plainText;
        std::optional<PromptAnswer> answer;
        CustomizeStop stop;
        const char* message;
    };
    const char* const kPickType = "To Export as a mail template you need to select a type of mail from the combo box";
    const Case cases[] = {
        { kSignatureRow, "", "Regards", PromptAnswer::No, CustomizeStop::Subject, nullptr },
        { kSignatureRow, "Hi", " ", PromptAnswer::No, CustomizeStop::Editor, nullptr },
        { kNewUser, "Hi", "Word", std::nullopt, CustomizeStop::None, nullptr },
        { kNoRow, "", "", std::nullopt, CustomizeStop::TypeList, kPickType },
        { kSeparatorRow, "", "Word", PromptAnswer::Yes, CustomizeStop::TypeList, kPickType },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        m_answers.clear();
        if (k.answer)
            m_answers.answer(*k.answer);
        EXPECT_EQ(checkExport(k.row, QString::fromLatin1(k.subject), QString::fromLatin1(k.plainText)), k.stop);
        // Shows that the question was really put: an answer nobody asked for would be left over.
        EXPECT_EQ(m_answers.unusedAnswers(), 0u);
        if (k.message) {
            EXPECT_EQ(m_answers.texts().last(), QString::fromLatin1(k.message));
        }
    }
}

} // namespace
} // namespace dravik::mail
