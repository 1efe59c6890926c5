#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include "core/server/server_call.h"
#include "core/session.h"
#include "mail/mail_request.h"
#include "mail/mailing_options_dlg.h"
#include "mail/recommend_mail.h"
#include "mail/user_address_dlg.h"
#include "tests/mail/fake_mail_program.h"
#include "tests/mail/form_sends.h"
#include "tests/mail/mail_test_app.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"

namespace dravik::mail {
namespace {

class MailStandinTest : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        mailtest::app();
        logInToDemo(Session::kProjectManager);
    }

    // The one mail the stand-in wrote into its spool.
    QByteArray spooledMail() const
    {
        const QDir dir(QString::fromStdString(m_standin->spoolDir().string()));
        const QStringList files = dir.entryList({ QStringLiteral("*.txt") }, QDir::Files);
        // With no file or several, the count is returned as text, for example "files: 2", so a
        // failed comparison shows what went wrong instead of the content of some other mail.
        if (files.size() != 1)
            return QByteArray("files: ") + QByteArray::number(files.size());
        QFile f(dir.filePath(files.first()));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // The mailing options belong to a member's account, so these tests act as one.
    void logInAsMember()
    {
        // The account is added while the session still belongs to the login from SetUp. Only then
        // are the id and password in the session swapped, so the calls that follow act as pm1.
        addUser(QStringLiteral("Demo"), QStringLiteral("pm1"), Session::kProjectManager, QStringLiteral("pw1"));
        session().userId = QStringLiteral("pm1");
        session().password = QStringLiteral("pw1");
    }

    // Asks the server again through a new call, so a test sees what was stored and not what the
    // dialog holds.
    int serverFlags()
    {
        int flags = 0, status = 0;
        CServerCall().GetOptMail(flags, status);
        return flags;
    }
    // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed, but its
    // remaining lines still run.
    void setServerFlags(int flags)
    {
        int status = 0;
        ASSERT_TRUE(CServerCall().SetOptMail(flags, status));
    }

    testsupport::ScriptedPrompt m_answers;
    // Built from m_answers, so it has to be declared after it; members are destroyed in reverse
    // order, and the prompt outlives the scope.
    PromptScope m_scope{ m_answers };
};

TEST_F(MailStandinTest, ReportMailReachesTheSpoolByteForByte)
{
    // The leading blanks go, and the comma with its line break counts as one separator. The \r\n
    // in the body arrives unchanged, with a single \n after the text.
    const ReportMailOutcome outcome = sendReportMail(
        QStringLiteral("  ann@x.org,\nbob@y.org"), QStringLiteral("Task 5"), QStringLiteral("Done.\r\nThanks"));
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(outcome.message, QStringLiteral("The mail has been sent"));
    EXPECT_EQ(spooledMail(), QByteArray("to:ann@x.org,bob@y.org\nsubject:Task 5\nDone.\r\nThanks\n"));
}

TEST_F(MailStandinTest, RecommendFallsBackToTheServerWithTheListAsTyped)
{
    mailtest::FakeMailProgram noMailTool(3);
    EXPECT_EQ(
        mailtest::recommend(QStringLiteral("  a@x.org,,b@y.org,"), QStringLiteral("Hi"), QStringLiteral("Try it")),
        true);
    // Only the leading blanks are removed; the doubled comma and the final one reach the server as
    // typed. The product description follows the user's text.
    EXPECT_EQ(spooledMail(), "to:a@x.org,,b@y.org,\nsubject:Hi\nTry it\n" + recommendProductDescription().toLatin1());
    EXPECT_EQ(m_answers.texts(), QStringList{ QStringLiteral("The mail has been sent") });
}

// The mail program takes at most 18 addresses; the server's request, when it is needed, all of them.
TEST_F(MailStandinTest, RecommendToTwentyFallsBackWithAllTwenty)
{
    // Exit code 1 is reported as kMapiFailed and not as kMapiNotAvailable, but it leads to the
    // server just as 3 does.
    mailtest::FakeMailProgram refusing(1);
    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QStringLiteral("p%1@x.org").arg(i);
    EXPECT_EQ(mailtest::recommend(twenty.join(u','), QStringLiteral("Hi"), QStringLiteral("Try it")), true);
    // The part of the URI before the question mark holds the addresses: p0 to p17 here, while the
    // spooled mail below has p0 to p19.
    EXPECT_EQ(refusing.args().value(0).left(refusing.args().value(0).indexOf('?')),
        "mailto:" + twenty.mid(0, 18).join(u',').toLatin1());
    EXPECT_EQ(spooledMail(),
        "to:" + twenty.join(u',').toLatin1() + "\nsubject:Hi\nTry it\n" + recommendProductDescription().toLatin1());
}

TEST_F(MailStandinTest, UserAddressesListsTheProjectsUsers)
{
    CUserAddressDlg dlg;
    ASSERT_TRUE(dlg.load());
    ASSERT_GT(dlg.list()->topLevelItemCount(), 0);
    dlg.list()->topLevelItem(0)->setSelected(true);
    // accept() collects the addresses of the selected rows, so the selection has to be made before
    // it. Column 1 holds the address.
    dlg.accept();
    EXPECT_EQ(dlg.chosenAddresses(), dlg.list()->topLevelItem(0)->text(1).trimmed());
}

TEST_F(MailStandinTest, MailingOptionsTickTheBitsAndKeepTheOthers)
{
    logInAsMember();
    setServerFlags(0x4A | 0x4 | 0x1);
    CMailingOptionsDlg dlg(Session::kProjectManager);
    EXPECT_TRUE(dlg.box(0)->isChecked());
    EXPECT_TRUE(dlg.box(1)->isChecked());
    EXPECT_TRUE(dlg.box(2)->isChecked());
    EXPECT_TRUE(dlg.box(3)->isChecked());
    // The stored flags are 0x4F. Unticking this box clears 0x40 alone, which leaves 0x0F, with
    // 0x04 still set although no box stands for it.
    dlg.box(3)->setChecked(false);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(serverFlags(), 0x0A | 0x4 | 0x1) << "bit 4 is not the dialog's to drop";
    EXPECT_EQ(m_answers.texts(), QStringList{ QStringLiteral("The mailing options have been set") });
}

TEST_F(MailStandinTest, UserTypeTwoNeverSendsTheNewTaskBit)
{
    logInAsMember();
    // Bit 0x1 is set on the server, yet for user type 2 its box is neither ticked nor enabled, so
    // accepting the dialog turns 0x3 into 0x2.
    setServerFlags(0x1 | 0x2);
    CMailingOptionsDlg dlg(2);
    EXPECT_FALSE(dlg.box(0)->isChecked());
    EXPECT_FALSE(dlg.box(0)->isEnabled());
    dlg.accept();
    EXPECT_EQ(serverFlags(), 0x2);
}

TEST_F(MailStandinTest, AFailedReadLeavesSetDisabled)
{
    session().serverPort = 1; // nothing listens there
    // The constructor already reads the options, so the port has to be changed before this line.
    CMailingOptionsDlg dlg(Session::kProjectManager);
    // After a failed read the boxes do not show the stored bits; the disabled button keeps those
    // blanks from being written over them.
    EXPECT_FALSE(dlg.setButton()->isEnabled());
    EXPECT_FALSE(dlg.box(1)->isChecked());
    ASSERT_FALSE(m_answers.texts().isEmpty());
    EXPECT_TRUE(
        m_answers.texts().last().startsWith(QStringLiteral("Could not get the mailing options from the server")));
}

} // namespace
} // namespace dravik::mail
