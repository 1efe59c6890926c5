// The forms hand a mail to the desktop's mail program without waiting for it: the window answers all
// the while, the form says that the mail program has the message and may be left, and only the mail
// program's answer, whenever it comes, decides what the form says and does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include "core/session.h"
#include "mail/feedback_dlg.h"
#include "mail/feedback_mail.h"
#include "mail/mapi_mail.h"
#include "mail/recommend_dlg.h"
#include "mail/survey_dlg.h"
#include "mail/survey_mail.h"
#include "shell/maker_contact.h"
#include "shell/smtp_settings_dialog.h"
#include "tests/mail/fake_mail_program.h"
#include "tests/mail/form_sends.h"
#include "tests/mail/mail_test_app.h"
#include "tests/mail/responsiveness_probe.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_registry.h"

namespace dravik::mail {
namespace {

using mailtest::FakeMailProgram;

// The SMTP settings, counting how often they were offered and never accepted.
class CountedSmtpSettings : public SmtpSettingsDialog {
public:
    explicit CountedSmtpSettings(int& offered)
        : m_offered(offered)
    {
    }
    bool configure() override
    {
        ++m_offered;
        return false;
    }

private:
    int& m_offered;
};

QPushButton* sendButton(QDialog& dialog)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Send"))
            return b;
    return nullptr;
}

FeedbackDetails someDetails()
{
    FeedbackDetails d;
    d.name = QStringLiteral("Ann");
    d.company = QStringLiteral("Acme");
    d.eMail = QStringLiteral("ann@acme.org");
    d.postalAddress = QStringLiteral("1 Road");
    d.feedback = QStringLiteral("Works well.");
    return d;
}

const QString kFeedbackFailed = QStringLiteral(
    "The Feedback could not be sent, Please configure the SMTP server or MAPI enable your default mail client");

class MailProgramWaitTest : public ::testing::Test {
protected:
    void SetUp() override { mailtest::app(); }
    void TearDown() override
    {
        // The mail program is the user's: it is left to end by itself, never ended by the program.
        EXPECT_TRUE(QTest::qWaitFor([] { return mailProgramsStillOpen() == 0; }, 20000));
    }

    // Clicks Send as the user does and waits until the form says that the mail program has the message.
    void clickSend(QDialog& dialog)
    {
        dialog.show();
        QPushButton* send = sendButton(dialog);
        ASSERT_TRUE(send);
        m_probe.emplace([] { return mailProgramsStillOpen() > 0; });
        QTest::mouseClick(send, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return waitNote(dialog)->isVisible(); }, 5000));
    }
    static QLabel* waitNote(QDialog& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("mailProgramWaitNote"));
    }
    // Waits until the form has heard the mail program's answer and what follows it is done.
    static bool answered(CMailFormDlg& dialog)
    {
        return QTest::qWaitFor([&dialog] { return !dialog.isSending(); }, 10000);
    }

    // The window answered events while the mail program had the message: a window blocked on the
    // mail program answers nothing until the program has ended.
    void expectResponsive() const
    {
        EXPECT_TRUE(m_probe->answeredWhileWaiting(5)) << m_probe->answers() << " answers, the longest gap "
                                                      << m_probe->longest() << " ms of " << m_probe->spanned() << " ms";
    }

    testsupport::TempRegistry m_registry;
    testsupport::ScriptedPrompt m_answers;
    PromptScope m_scope{ m_answers };
    std::optional<mailtest::ResponsivenessProbe> m_probe;
    testsupport::ProgramStateGuard m_programState;
};

// A mail program that fails well after the form started waiting (as xdg-email does on a machine with
// no mail program, after seconds): nothing was called sent, and the failure path finds the texts.
TEST_F(MailProgramWaitTest, AFeedbackWhoseMailProgramFailsLateKeepsItsTextForTheFailurePath)
{
    FakeMailProgram program(3, FakeMailProgram::UntilReleased{});
    int configured = 0;
    CFeedbackDlg dialog(dravik::session(), std::make_shared<CountedSmtpSettings>(configured));
    dialog.setDetails(someDetails());
    clickSend(dialog);
    QTest::qWait(3300);
    EXPECT_EQ(m_answers.texts(), QStringList()) << "nothing is said before the mail program answers";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isWaitingForMailProgram());
    program.release();
    ASSERT_TRUE(answered(dialog));
    m_probe->stop();
    EXPECT_EQ(m_answers.texts(), QStringList{ kFeedbackFailed });
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(waitNote(dialog)->isVisible());
    EXPECT_EQ(dialog.details().feedback, someDetails().feedback);
    EXPECT_EQ(dialog.details().eMail, someDetails().eMail);
    EXPECT_EQ(program.runs(), 1);
    expectResponsive();
    dialog.reject();
}

// A mail program that stays open: the form says it waits and may be left; only the program's answer
// decides, and a form left comes back with its texts when the message was not taken.
TEST_F(MailProgramWaitTest, AFormLeftWhileTheMailProgramIsOpenWaitsForItsAnswer)
{
    struct Case {
        const char* name;
        int exitCode;
        QString said;
        bool comesBack;
    };
    const Case cases[] = {
        { "taken", 0, QStringLiteral("The Survey mail has been sent"), false },
        { "not taken", 1, QStringLiteral("The survey could not be sent...Try Configuring your MAPI client"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_answers.clear();
        FakeMailProgram program(c.exitCode, FakeMailProgram::UntilReleased{});
        CSurveyDlg dialog(dravik::session());
        auto* other = dialog.findChild<QPlainTextEdit*>();
        ASSERT_TRUE(other);
        other->setPlainText(QStringLiteral("my details"));
        clickSend(dialog);
        QTest::qWait(300);
        EXPECT_EQ(m_answers.texts(), QStringList());
        // The user leaves the form: Escape, as the Cancel button or the window's close would.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.isSending());
        QTest::qWait(300);
        EXPECT_EQ(m_answers.texts(), QStringList()) << "nothing is called sent before the mail program answers";
        program.release();
        ASSERT_TRUE(answered(dialog));
        m_probe->stop();
        EXPECT_EQ(m_answers.texts(), QStringList{ c.said });
        EXPECT_EQ(dialog.isVisible(), c.comesBack);
        EXPECT_EQ(dialog.result(), c.comesBack ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(other->toPlainText(), QStringLiteral("my details"));
        EXPECT_EQ(program.runs(), 1);
        expectResponsive();
        dialog.reject();
    }
}

// Run as the menu command runs it: a form left while the mail program has the message outlives the
// command and ends itself once the answer has been told.
TEST_F(MailProgramWaitTest, ARecommendFormLeftEndsItselfOnceTheMailWasTaken)
{
    FakeMailProgram program(0, FakeMailProgram::UntilReleased{});
    QPointer<CRecommendDlg> form = new CRecommendDlg;
    form->setAddresses(QStringLiteral("a@x.org"));
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(form);
        QTest::mouseClick(sendButton(*form), Qt::LeftButton);
        QTest::qWaitFor([&] { return form->isWaitingForMailProgram(); }, 5000);
        form->reject();
    });
    CMailFormDlg::run(std::unique_ptr<CMailFormDlg>(form.data()));
    ASSERT_TRUE(form) << "left, not ended";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(m_answers.texts(), QStringList());
    program.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 10000));
    EXPECT_EQ(m_answers.texts(), QStringList{ QStringLiteral("The mail(s) has been sent") });
}

TEST_F(MailProgramWaitTest, AMissingOrRefusingMailProgramGivesTheFormsMessages)
{
    struct Case {
        const char* name;
        int exitCode; // -1: no xdg-email on PATH
    };
    const Case cases[] = { { "missing", -1 }, { "no mail tool", 3 }, { "refused", 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FakeMailProgram> program;
        std::optional<mailtest::NoMailProgram> none;
        if (c.exitCode < 0)
            none.emplace();
        else
            program.emplace(c.exitCode);
        m_answers.clear();
        EXPECT_EQ(mailtest::survey(SurveyAnswers{}), false);
        EXPECT_EQ(m_answers.texts(),
            QStringList{ QStringLiteral("The survey could not be sent...Try Configuring your MAPI client") });
        m_answers.clear();
        FeedbackDetails d;
        d.name = d.company = d.eMail = d.postalAddress = d.feedback = QStringLiteral("x");
        int configured = 0;
        EXPECT_EQ(mailtest::feedback(d, [&] { return ++configured, false; }), FeedbackOutcome::GaveUp);
        EXPECT_EQ(m_answers.texts(), QStringList{ kFeedbackFailed });
        EXPECT_EQ(configured, 1);
    }
}

// The SMTP settings belong to the settings folder: a feedback form whose mail could not be sent runs
// the linked dialog, and stays open when the user gives up there.
TEST_F(MailProgramWaitTest, AFeedbackThatCouldNotBeSentRunsTheLinkedSmtpSettings)
{
    FakeMailProgram program(1);
    int configured = 0;
    CFeedbackDlg dialog(dravik::session(), std::make_shared<CountedSmtpSettings>(configured));
    FeedbackDetails d;
    d.name = d.company = d.eMail = d.postalAddress = d.feedback = QStringLiteral("x");
    dialog.setDetails(d);
    dialog.show();
    QTest::mouseClick(sendButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&configured] { return configured > 0; }, 10000));
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

// A sender address outside ASCII is refused where it is typed: the form stays open with every text
// and the address field has the focus; nothing is handed to the mail program.
TEST_F(MailProgramWaitTest, AnAddressOutsideAsciiIsRefusedInTheOpenForm)
{
    FakeMailProgram program(0);
    CFeedbackDlg dialog(dravik::session());
    FeedbackDetails d = someDetails();
    d.eMail = QStringLiteral("jürgen@example.test");
    dialog.setDetails(d);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QTest::mouseClick(sendButton(dialog), Qt::LeftButton);
    ASSERT_EQ(m_answers.texts().size(), 1);
    EXPECT_TRUE(m_answers.texts().first().startsWith(QStringLiteral("The e-mail address \"jürgen@example.test\"")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isSending());
    EXPECT_EQ(dialog.details().eMail, d.eMail);
    EXPECT_EQ(dialog.details().feedback, d.feedback);
    EXPECT_EQ(
        QApplication::focusWidget(), static_cast<QWidget*>(dialog.findChild<QLineEdit*>(QStringLiteral("eMail"))));
    EXPECT_EQ(program.runs(), 0);
    dialog.reject();
}

} // namespace
} // namespace dravik::mail
