// The forms hand a mail to the desktop's mail program without freezing the window, also when the
// mail program stays open in the foreground; the result is what xdg-email says of the hand-over.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QElapsedTimer>

#include <optional>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/session.h"
#include "mail/feedback_dlg.h"
#include "mail/feedback_mail.h"
#include "mail/mapi_mail.h"
#include "mail/survey_dlg.h"
#include "mail/survey_mail.h"
#include "shell/maker_contact.h"
#include "tests/mail/fake_mail_program.h"
#include "tests/mail/mail_test_app.h"
#include "tests/mail/responsiveness_probe.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_registry.h"

namespace dravik::mail {
namespace {

using mailtest::FakeMailProgram;

QPushButton* sendButton(QDialog& dialog)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Send"))
            return b;
    return nullptr;
}

class MailProgramWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mailtest::App();
    }
    void TearDown() override
    {
        // The mail program is the user's: it is left to end by itself, never ended by the program.
        EXPECT_TRUE(QTest::qWaitFor([] { return MailProgramsStillOpen() == 0; }, 20000));
    }

    // Clicks Send and, while the mail program is open, measures how soon the window answers a
    // timer, clicks Send again and tries to close the form; true when the form closed as sent.
    bool clickSendAndWatch(QDialog& dialog, const FakeMailProgram& program)
    {
        dialog.show();
        QPushButton* send = sendButton(dialog);
        EXPECT_TRUE(send);
        // Between the mail program's start and the end of its hand-over.
        probe.emplace([&program] { return program.runs() > 0 && MailProgramsStillOpen() == 0; });
        QTimer::singleShot(500, [send] { QTest::mouseClick(send, Qt::LeftButton); });
        QTimer::singleShot(800, [&dialog] { dialog.reject(); });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(send, Qt::LeftButton);
        probe->stop();
        waited = clock.elapsed();
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }

    void expectResponsive() const
    {
        EXPECT_GT(probe->answers(), 100) << "the window answered all through the hand-over";
        EXPECT_LE(probe->lateShare(), 0.02) << "answers later than " << probe->kAnswerMs << " ms";
        EXPECT_LT(probe->longest(), 500);
    }

    testsupport::TempRegistry registry;
    testsupport::ScriptedPrompt answers;
    PromptScope scope{ answers };
    std::optional<mailtest::ResponsivenessProbe> probe;
    qint64 waited = 0;
    testsupport::ProgramStateGuard programState;
};

TEST_F(MailProgramWaitTest, SurveyWithAMailProgramThatStaysOpenIsHandedOverOnce)
{
    FakeMailProgram program(0, 10);
    CSurveyDlg dialog;
    EXPECT_TRUE(clickSendAndWatch(dialog, program));
    EXPECT_EQ(answers.texts(), QStringList{ QStringLiteral("The Survey mail has been sent") });
    EXPECT_EQ(program.runs(), 1) << "a mail handed over is never offered again";
    EXPECT_LT(waited, 9000) << "the form does not wait for the mail program to close";
    expectResponsive();
    EXPECT_EQ(MailProgramsStillOpen(), 1) << "the mail program stays open";
}

TEST_F(MailProgramWaitTest, FeedbackWithAMailProgramThatStaysOpenIsSentWithoutASecondAttempt)
{
    FakeMailProgram program(0, 10);
    CFeedbackDlg dialog;
    FeedbackDetails d;
    d.name = QStringLiteral("Ann");
    d.company = QStringLiteral("Acme");
    d.eMail = QStringLiteral("ann@acme.org");
    d.postalAddress = QStringLiteral("1 Road");
    d.feedback = QStringLiteral("Works well.");
    dialog.setDetails(d);
    EXPECT_TRUE(clickSendAndWatch(dialog, program));
    // A failure would have said so and gone on to the SMTP server settings.
    EXPECT_EQ(answers.texts(),
        QStringList{ QStringLiteral("Your Feedback has been sent to - '") + MakerContact::load().eMail + u'\'' });
    EXPECT_EQ(program.runs(), 1);
    expectResponsive();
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
        answers.clear();
        EXPECT_FALSE(SendSurvey(SurveyAnswers{}));
        EXPECT_EQ(answers.texts(),
            QStringList{ QStringLiteral("The survey could not be sent...Try Configuring your MAPI client") });
        answers.clear();
        FeedbackDetails d;
        d.name = d.company = d.eMail = d.postalAddress = d.feedback = QStringLiteral("x");
        int configured = 0;
        EXPECT_EQ(SendFeedback(d, [&] { return ++configured, false; }), FeedbackOutcome::GaveUp);
        EXPECT_EQ(answers.texts(),
            QStringList{ QStringLiteral("The Feedback could not be sent, Please configure the SMTP server or MAPI "
                                        "enable your default mail client") });
        EXPECT_EQ(configured, 1);
    }
}

// The SMTP settings belong to the settings folder: a feedback form whose mail could not be sent runs
// the linked dialog, and stays open when the user gives up there.
TEST_F(MailProgramWaitTest, AFeedbackThatCouldNotBeSentRunsTheLinkedSmtpSettings)
{
    FakeMailProgram program(1);
    int configured = 0;
    FeedbackLinks links;
    links.configureSmtpServer = [&configured] {
        ++configured;
        return false;
    };
    CFeedbackDlg dialog(links);
    FeedbackDetails d;
    d.name = d.company = d.eMail = d.postalAddress = d.feedback = QStringLiteral("x");
    dialog.setDetails(d);
    dialog.show();
    QTest::mouseClick(sendButton(dialog), Qt::LeftButton);
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

} // namespace
} // namespace dravik::mail
