/*
 * Checks the text and the sending of the feedback, survey and recommendation mails. Bodies are
 * built directly and compared as strings, while sends go through the helpers that return the
 * outcome. What stands behind a send is either a FeedbackTransport made of lambdas or a
 * FakeMailProgram, which must be created before the send because its constructor changes PATH and
 * its destructor puts it back. The messages shown to the user are read from a ScriptedPrompt,
 * which a PromptScope must be holding while the send runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include "core/session.h"
#include "mail/feedback_mail.h"
#include "mail/mail_message.h"
#include "mail/mapi_mail.h"
#include "mail/recommend_mail.h"
#include "mail/survey_mail.h"
#include "mail/system_summary.h"
#include "platform/registry/registry.h"
#include "shell/maker_contact.h"
#include "tests/mail/fake_mail_program.h"
#include "tests/mail/form_sends.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_registry.h"

namespace dravik::mail {
namespace {

using mailtest::FakeMailProgram;
using mailtest::feedback;
using mailtest::recommend;
using mailtest::survey;

// Every field is filled, so a test can blank just the one it is about. The two blanks before the
// company are deliberate: the mail's body keeps them, but the stored details do not.
FeedbackDetails complete()
{
    FeedbackDetails d;
    d.name = QStringLiteral("Ann");
    d.company = QStringLiteral("  Acme");
    d.eMail = QStringLiteral("ann@acme.org");
    d.postalAddress = QStringLiteral("1 Road\nTown");
    d.feedback = QStringLiteral("Works well.");
    return d;
}

// m_answers comes before m_scope because the scope is built on it and must be gone before it is
// destroyed.
class FeedbackTest : public ::testing::Test {
protected:
    testsupport::TempRegistry m_registry;
    testsupport::ScriptedPrompt m_answers;
    PromptScope m_scope{ m_answers };
    testsupport::ProgramStateGuard m_programState;
};

TEST_F(FeedbackTest, SenderGetsThePlaceholderWithoutAnAtAfterTheFirstCharacter)
{
    // Surrounding blanks are removed and an @ at index 3 is accepted. With no @, or with one at
    // index 0 as in "@acme", the placeholder domain is added to the whole text.
    EXPECT_EQ(feedbackSenderAddress(QStringLiteral(" ann@acme.org")), QStringLiteral("ann@acme.org"));
    EXPECT_EQ(feedbackSenderAddress(QStringLiteral("ann")), QStringLiteral("ann@unknown.invalid"));
    EXPECT_EQ(feedbackSenderAddress(QStringLiteral("@acme")), QStringLiteral("@acme@unknown.invalid"));
}

TEST_F(FeedbackTest, BodyStartsWithTheTypedDetails)
{
    FeedbackDetails d = complete();
    // The body shows the address as typed, without the placeholder domain that the sender's
    // address would get.
    d.eMail = QStringLiteral("ann");
    EXPECT_EQ(feedbackBodyStart(d),
        QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback and user information\n\n") + QString(45, QLatin1Char('-'))
            + QStringLiteral("\nFeedBack      : \n\t Works well.\nUser E-Mail  : \n\tann\nCompany Name : \n\t  Acme"
                             "\nAddress      :\n\t1 Road\nTown\n")
            + QString(35, QLatin1Char('-')));
}

TEST_F(FeedbackTest, MissingInformationSendsNothingAndStoresOnlyTheFlag)
{
    FeedbackDetails d = complete();
    // A company of blanks alone counts as missing, although the string is not empty.
    d.company = QStringLiteral("   ");
    d.dontAskAgain = true;
    int sends = 0;
    // Both ways of sending raise the same counter, so a zero proves that neither was tried.
    FeedbackTransport t{ [&](CMailMessage&) { return ++sends, true; },
        [&](const QString&, const QString&, const QString&, std::function<void(int)> answered) {
            ++sends;
            answered(kMapiHandedOver);
        } };
    EXPECT_EQ(feedback(d, {}, t), FeedbackOutcome::MissingInformation);
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(m_answers.texts(), QStringList{ QStringLiteral("Please give us all the information required") });
    EXPECT_EQ(loadFeedbackDetails().dontAskAgain, true);
    EXPECT_EQ(loadFeedbackDetails().name, QString());
}

TEST_F(FeedbackTest, SmtpFirstThenTheDesktopProgram)
{
    session().smtpServer = QStringLiteral(" smtp.local");
    QStringList order;
    CMailMessage sent;
    FeedbackTransport t{ [&](CMailMessage& m) {
                            order << QStringLiteral("smtp");
                            // Copies the message, since the reference is used only during the call
                            // and the checks come after it.
                            sent = m;
                            return false;
                        },
        [&](const QString&, const QString&, const QString& to, std::function<void(int)> answered) {
            order << QStringLiteral("desktop ") + to;
            // The size is 2 when the desktop program is first asked, after the smtp entry and its
            // own, so that try fails. At the second try it is 3 and the mail is handed over.
            answered(order.size() == 2 ? int(kMapiFailed) : int(kMapiHandedOver));
        } };
    EXPECT_EQ(feedback(complete(), {}, t), FeedbackOutcome::Sent);
    const QString contact = MakerContact::load().eMail;
    // The retry asks only the desktop program again, so smtp appears once. Two failed tries lead
    // to just one failure message before the one that reports success.
    EXPECT_EQ(order, (QStringList{ QStringLiteral("smtp"), "desktop " + contact, "desktop " + contact }));
    EXPECT_EQ(m_answers.texts(),
        (QStringList{ QStringLiteral("The Feedback could not be sent..."),
            "Your Feedback has been sent to - '" + contact + "'" }));
    EXPECT_EQ(sent.m_sFrom, QStringLiteral("ann@acme.org"));
    EXPECT_EQ(sent.m_sSubject, QStringLiteral("Tembrel Nolvas Edition 3.0 - Feedback mail"));
    EXPECT_EQ(sent.GetRecipientCount(kTo), 1);
    EXPECT_EQ(loadFeedbackDetails().company, QStringLiteral("Acme")) << "the details are stored on Send";
}

TEST_F(FeedbackTest, NothingSendsThenServerSettingsThenACancelStopsRetrying)
{
    FakeMailProgram noMailTool(3);
    int configured = 0;
    // The first call makes configured 1 and returns true, which leads to another try. The second
    // makes it 2 and returns false, which ends the retries, so the failure message appears twice.
    EXPECT_EQ(feedback(complete(), [&] { return ++configured < 2; }), FeedbackOutcome::GaveUp);
    EXPECT_EQ(configured, 2) << "accepted once (tried again), then cancelled";
    EXPECT_EQ(m_answers.texts().count(QStringLiteral("The Feedback could not be sent, Please configure the SMTP server "
                                                     "or MAPI enable your default mail client")),
        2);
}

// One installer file and the part of the result that depends on it; name only labels a failure.
struct InstallerCase {
    const char* name;
    const char* file;
    const char* appended;
};

TEST_F(FeedbackTest, InstallerFileReportsFiveKeys)
{
    const QString rule = QStringLiteral("\n\n") + QString(51, QLatin1Char('-'));
    const InstallerCase cases[] = {
        { "fax then name", "[Fax]\n123\n[Name]\nAnn Lee\n", "\n\tName : Ann Lee\n" },
        { "all five", "[Name]\nA\n[Mail]\nm@x\n[Designation]\nPM\n[Country]\nNZ\n[Company]\nAcme\n",
            "\n\tName : A\n\n\tE - Mail : m@x\n\n\tOccupation : PM\n\n\tCountry : NZ\n\n\tCompany : Acme\n" },
    };
    testsupport::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "userinfo.txt").string());
    for (const InstallerCase& k : cases) {
        QFile f(path);
        // Truncating matters because the cases share one path, and text left from a longer file
        // would be read as well.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(k.file);
        f.close();
        QString text;
        appendInstallerFile(text, path);
        EXPECT_EQ(text,
            rule + QStringLiteral("\nUser Information : \n") + QString::fromLatin1(k.appended) + rule
                + QStringLiteral("\n"))
            << k.name;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Mail follows the unknown key, so its absence from the result shows that reading stopped
    // there and did not just skip one entry.
    f.write("[Name]\nAnn\n[Pets]\ncat\n[Mail]\nm@x\n");
    f.close();
    QString text;
    appendInstallerFile(text, path);
    EXPECT_EQ(text, rule + QStringLiteral("\nUser Information : \n\n\tName : Ann\n"))
        << "an unknown key ends the block at once, without its closing rule";
}

TEST_F(FeedbackTest, NoInstallerRecordSaysSo)
{
    // This call gets no path and has to look for the installer's record itself; finding none, it
    // adds one fixed line.
    QString text;
    AppendInstallerUserInfo(text);
    EXPECT_EQ(text, QStringLiteral("\tUser info not taken during installation\n"));
}

TEST(SystemSummary, CarriesTheProjectAndMachineUnderTheirLabels)
{
    testsupport::ProgramStateGuard programState;
    session().project = QStringLiteral("Demo");
    QString text;
    AppendSystemSummary(text, dravik::session());
    // Only labels and the project's name are compared, as the other values depend on the machine.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("\n\nCurrent Project Details : \n\tlogged in : Demo\n\t\n\tWindows OS Type : ")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\nClient PC Configuration : \n\tNo. of Processors : ")));
    static const QRegularExpression kMemory(QStringLiteral("\n\tPrimary Memory : (\\d+) MB$"));
    const QRegularExpressionMatch memory = kMemory.match(text);
    // captured(1) means something only after a match, so the test stops here if there is none and
    // prints the text.
    ASSERT_TRUE(memory.hasMatch()) << text.toStdString();
    EXPECT_GT(memory.captured(1).toLongLong(), 0) << "the machine's memory, read from /proc/meminfo";
}

TEST(SurveyMail, NothingChosenReadsNoneEverywhere)
{
    const QString body = surveyBody(SurveyAnswers{});
    // Each question reports its missing choice, but only six of them have a section for details.
    EXPECT_EQ(body.count(QStringLiteral("None Selected")), kSurveyQuestions);
    EXPECT_EQ(body.count(QStringLiteral("Specific Details :-\n\tNone\n")), 6);
    EXPECT_TRUE(body.contains(QStringLiteral("\nOther Information :-None\n")));
    EXPECT_TRUE(body.endsWith(QStringLiteral("Collected System Information - \n\n") + QString(67, QLatin1Char('-'))));
}

TEST(SurveyMail, AnswersAndDetailsStandUnderTheirQuestions)
{
    SurveyAnswers a;
    // The question at index 4 is followed directly by its rule, while the one at index 6 has a
    // details section and says Level where the other says Answer. The spelling Choosen is part of
    // the mail's text and has to match.
    a.choice[4] = 1;
    a.choice[6] = 5;
    a.details[6] = QStringLiteral("gauges");
    a.otherDetails = QStringLiteral("more colours");
    const QString body = surveyBody(a);
    EXPECT_TRUE(body.contains(QStringLiteral("others?\n\tChoosen Answer - No\n---")));
    EXPECT_TRUE(
        body.contains(QStringLiteral("needed?\n\tChoosen Level - Excellent\n\tSpecific Details :-\n\tgauges\n---")));
    EXPECT_TRUE(body.contains(QStringLiteral("\nOther Information :-more colours\n---")));
}

TEST(SurveyMail, WithoutAMailProgramTheFormStaysOpen)
{
    // An exit code other than 0 makes the send report false.
    FakeMailProgram noMailTool(3);
    testsupport::ScriptedPrompt answers;
    PromptScope scope(answers);
    EXPECT_EQ(survey(SurveyAnswers{}), false);
    EXPECT_EQ(answers.texts(),
        QStringList{ QStringLiteral("The survey could not be sent...Try Configuring your MAPI client") });
}

TEST(RecommendMail, RecipientsAreTheNonEmptyPiecesBetweenCommasAndLineBreaksBlanksKept)
{
    // Commas, CR and LF all separate. CR followed by LF leaves an empty piece between them, which
    // is dropped like the one in "a@x,,b@y". Blanks stay, so " b@y" keeps its leading one.
    const std::pair<const char*, QStringList> cases[] = {
        { "a@x,,b@y,", { "a@x", "b@y" } },
        { "a@x, b@y", { "a@x", " b@y" } },
        { "a@x\nb@y", { "a@x", "b@y" } },
        { "a@x\r\nb@y\r\n", { "a@x", "b@y" } },
        { "a@x\rb@y", { "a@x", "b@y" } },
        { "a@x,\n b@y\n\n,c@z", { "a@x", " b@y", "c@z" } },
    };
    for (const auto& [list, recipients] : cases)
        EXPECT_EQ(recommendRecipients(QString::fromLatin1(list)), recipients) << list;
}

TEST(RecommendMail, AddressesOnLinesOfTheirOwnReachTheMailProgramApart)
{
    FakeMailProgram program(0);
    testsupport::ScriptedPrompt answers;
    PromptScope scope(answers);
    EXPECT_EQ(recommend(QStringLiteral("a@x.org\nb@y.org"), QString(), QStringLiteral("Look")), true);
    // The first argument is the whole mailto address; the line break in the list has become a
    // comma there.
    EXPECT_TRUE(program.args().value(0).startsWith("mailto:a@x.org,b@y.org?subject="));
}

TEST(RecommendMail, TheMailProgramGetsTheFirstEighteenAddresses)
{
    struct Case {
        int addresses;
        int reached;
    };
    // The counts lie on both sides of the limit: 17 and 18 arrive whole, while 19 and 20 are cut
    // to 18.
    for (const Case c : { Case{ 17, 17 }, Case{ 18, 18 }, Case{ 19, 18 }, Case{ 20, 18 } }) {
        FakeMailProgram program(0);
        testsupport::ScriptedPrompt answers;
        PromptScope scope(answers);
        QStringList list;
        for (int i = 0; i < c.addresses; ++i)
            list << QStringLiteral("p%1@x.org").arg(i);
        // Empty pieces are no addresses and do not count.
        EXPECT_EQ(
            recommend(list.join(QStringLiteral(",,")) + u',', QStringLiteral("   "), QStringLiteral("Look")), true);
        // The subject must follow the last expected address at once, so a nineteenth one would
        // break the match. The subject of three blanks is replaced by the default one, and the
        // message gets a line break at its end, seen as %0A.
        EXPECT_TRUE(program.args().value(0).startsWith("mailto:" + list.mid(0, c.reached).join(u',').toLatin1()
            + "?subject=A%20Must%20See%20Product%20-%20Quorvex&body=Look%0A"))
            << c.addresses;
        EXPECT_EQ(answers.texts(), QStringList{ QStringLiteral("The mail(s) has been sent") });
    }
}

TEST(RecommendMail, BlankListIsRefused)
{
    testsupport::ScriptedPrompt answers;
    PromptScope scope(answers);
    EXPECT_EQ(recommend(QStringLiteral(" \n "), QString(), QString()), false);
    EXPECT_EQ(answers.texts(),
        QStringList{ QStringLiteral("You have to enter the persons mail ID to recommend this product") });
}

} // namespace
} // namespace dravik::mail
