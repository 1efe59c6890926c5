// The save of a shared record when another session saves while this one asks: the answer is merged on
// a read made after it, under the project's update lock, and only what is new there is asked about.
#include "core/model/shared_record_merge.h"
#include "core/model/merge_rounds.h"
#include "core/prompt.h"
#include "core/server/project_update_lock.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "tests/core/model/line_entries.h"
#include "tests/core/server/texts_fake_ombrix.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

namespace dravik {
namespace {

RecordEntries lines()
{
    return lineEntries();
}

// Answers each question in turn; before answering one, lets the other session act.
class Answers final : public Prompt {
public:
    struct Turn {
        PromptAnswer answer;
        std::function<void()> meanwhile;
    };
    explicit Answers(QList<Turn> turns)
        : m_turns(std::move(turns))
    {
    }
    using Prompt::message;
    PromptAnswer message(const QString&, const QString& text, PromptButtons, PromptIcon, PromptAnswer) override
    {
        asked.append(text);
        if (m_turns.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return PromptAnswer::No;
        }
        Turn turn = m_turns.takeFirst();
        if (turn.meanwhile)
            turn.meanwhile();
        return turn.answer;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList asked;

private:
    QList<Turn> m_turns;
};

class SharedRecordSaveTest : public ::testing::Test {
protected:
    SharedRecordSaveTest()
    {
        session().serverHost = QStringLiteral("127.0.0.1");
        session().serverPort = 6900;
        session().project = QStringLiteral("P1");
        session().userId = QStringLiteral("ann");
        session().password = QStringLiteral("pw");
    }

    SharedRecordSave save()
    {
        return SharedRecordSave(
            QStringLiteral("list"), { lines() },
            [this] {
                ++m_reads;
                return RecordRead<QStringList>(QStringList{ m_server });
            },
            [this](const QStringList& texts) -> std::optional<int> {
                m_written.append(texts.value(0));
                m_server = texts.value(0);
                return kServerOk;
            });
    }

    testsupport::ProgramStateGuard m_programState;
    texts_fake::State m_state;
    texts_fake::Registration m_registration{ m_state };
    QString m_server;
    QStringList m_written;
    int m_reads = 0;
};

TEST_F(SharedRecordSaveTest, AnAnswerIsMergedOnANewReadAndOnlyWhatChangedMeanwhileIsAskedAgain)
{
    m_server = QStringLiteral("a=3\nb=1\n");
    Answers answers(
        { { PromptAnswer::Yes, [this] { m_server = QStringLiteral("a=3\nb=3\nc=1\n"); } }, { PromptAnswer::No, {} } });
    const PromptScope scope(answers);

    const SharedRecordSave::Outcome outcome
        = save().save({ QStringLiteral("a=1\nb=1\n") }, { QStringLiteral("a=2\nb=2\n") });

    ASSERT_EQ(answers.asked.size(), 2);
    EXPECT_TRUE(answers.asked[0].contains(QStringLiteral("\na\n"))) << answers.asked[0].toStdString();
    EXPECT_FALSE(answers.asked[0].contains(QStringLiteral("\nb\n")));
    // The second question is about b alone, which the other session changed while the first was open.
    EXPECT_TRUE(answers.asked[1].contains(QStringLiteral("\nb\n"))) << answers.asked[1].toStdString();
    EXPECT_FALSE(answers.asked[1].contains(QStringLiteral("\na\n")));
    EXPECT_TRUE(outcome.saved());
    EXPECT_EQ(m_written, QStringList{ QStringLiteral("a=2\nb=3\nc=1\n") });
    EXPECT_EQ(m_reads, 3);
    // Each read was under the lock, and the lock was given back before each question and after the write.
    using Q = IQuorvex2;
    EXPECT_EQ(m_state.lockCalls,
        (std::vector<int>{ Q::kLockUserUpdate, Q::kUnlockUserUpdate, Q::kLockUserUpdate, Q::kUnlockUserUpdate,
            Q::kLockUserUpdate, Q::kUnlockUserUpdate }));
}

TEST_F(SharedRecordSaveTest, WhatTheServerAlreadyHoldsIsNotWritten)
{
    m_server = QStringLiteral("a=2\nb=1\n");
    const SharedRecordSave::Outcome outcome
        = save().save({ QStringLiteral("a=1\nb=1\n") }, { QStringLiteral("a=2\nb=1\n") });
    EXPECT_TRUE(outcome.saved());
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(m_written.isEmpty());
}

TEST_F(SharedRecordSaveTest, AnotherUsersLockRefusesTheSaveBeforeAnythingIsReadOrWritten)
{
    testsupport::ScriptedPrompt told;
    const PromptScope scope(told);
    m_state.lockResult = kProjectLocked;
    m_server = QStringLiteral("a=1\n");
    const SharedRecordSave::Outcome outcome = save().save({ QStringLiteral("a=1\n") }, { QStringLiteral("a=2\n") });
    EXPECT_FALSE(outcome.saved());
    EXPECT_TRUE(outcome.lockRefused);
    EXPECT_EQ(outcome.code, kProjectLocked);
    EXPECT_EQ(m_reads, 0);
    EXPECT_TRUE(m_written.isEmpty());
    EXPECT_EQ(std::count(m_state.lockCalls.begin(), m_state.lockCalls.end(), IQuorvex2::kUnlockUserUpdate), 0);
    // The server would not say who holds the project: the one box says so in general words.
    EXPECT_EQ(told.texts(),
        QStringList{
            QStringLiteral("Your changes to the list were not saved.\nAnother user is updating the project.\n\n"
                           "They are kept here: save again once the update is done.") });
}

// A server that refuses the write as locked though the lock was taken (it no longer counted the lock as
// this session's): told once, as a refusal at the lock is, so that no window adds a box of its own.
TEST_F(SharedRecordSaveTest, AWriteRefusedAsLockedIsToldOnceAsARefusalByTheLock)
{
    testsupport::ScriptedPrompt told;
    const PromptScope scope(told);
    m_server = QStringLiteral("a=1\n");
    SharedRecordSave refused(
        QStringLiteral("list"), { lines() }, [this] { return RecordRead<QStringList>(QStringList{ m_server }); },
        [](const QStringList&) -> std::optional<int> { return kProjectLocked; });
    const SharedRecordSave::Outcome outcome = refused.save({ QStringLiteral("a=1\n") }, { QStringLiteral("a=2\n") });
    EXPECT_FALSE(outcome.saved());
    EXPECT_TRUE(outcome.lockRefused);
    EXPECT_EQ(outcome.code, kProjectLocked);
    ASSERT_EQ(told.texts().size(), 1);
    EXPECT_TRUE(told.texts().first().startsWith(QStringLiteral("Your changes to the list were not saved.")));
}

TEST_F(SharedRecordSaveTest, TheLockIsGivenBackWhenTheReadFailsOrTheWriteThrows)
{
    using Q = IQuorvex2;
    SharedRecordSave failing(
        QStringLiteral("list"), { lines() }, [] { return RecordRead<QStringList>::failed(QStringLiteral("gone"), -3); },
        [](const QStringList&) -> std::optional<int> { return kServerOk; });
    EXPECT_EQ(
        failing.save({ QString() }, { QStringLiteral("a=1\n") }).kind, SharedRecordSave::Outcome::Kind::ReadFailed);
    EXPECT_EQ(m_state.lockCalls, (std::vector<int>{ Q::kLockUserUpdate, Q::kUnlockUserUpdate }));

    m_state.lockCalls.clear();
    SharedRecordSave throwing(
        QStringLiteral("list"), { lines() }, [] { return RecordRead<QStringList>(QStringList{ QString() }); },
        [](const QStringList&) -> std::optional<int> { throw std::runtime_error("out of memory"); });
    EXPECT_THROW(throwing.save({ QString() }, { QStringLiteral("a=1\n") }), std::runtime_error);
    EXPECT_EQ(m_state.lockCalls, (std::vector<int>{ Q::kLockUserUpdate, Q::kUnlockUserUpdate }));
}

// The project details are saved inside the plan's save: the inner save must not hand the outer one's
// lock back to the server.
TEST_F(SharedRecordSaveTest, ASaveInsideAnotherKeepsTheOuterLockUntilTheOuterEnds)
{
    using Q = IQuorvex2;
    {
        ProjectUpdateLock outer = ProjectUpdateLock::take();
        ASSERT_TRUE(outer.held());
        m_server = QStringLiteral("a=1\n");
        EXPECT_TRUE(save().save({ QStringLiteral("a=1\n") }, { QStringLiteral("a=2\n") }).saved());
        EXPECT_EQ(m_state.lockCalls, std::vector<int>{ Q::kLockUserUpdate });
    }
    EXPECT_EQ(m_state.lockCalls, (std::vector<int>{ Q::kLockUserUpdate, Q::kUnlockUserUpdate }));
}

// Another session saves the entry asked about anew while every question is open: the save stops after
// as many questions as a plan's save asks, says so, writes nothing and holds no lock.
TEST_F(SharedRecordSaveTest, ASaveWhoseEveryAnswerMeetsANewChangeStopsAfterTheBoundAndHoldsNoLock)
{
    m_server = QStringLiteral("a=2\n");
    QList<Answers::Turn> turns;
    for (int round = 0; round < kMostMergeRounds; ++round)
        turns.append({ PromptAnswer::Yes, [this, round] { m_server = QStringLiteral("a=%1\n").arg(100 + round); } });
    turns.append({ PromptAnswer::Ok, {} });
    Answers answers(turns);
    const PromptScope scope(answers);

    const SharedRecordSave::Outcome outcome = save().save({ QStringLiteral("a=1\n") }, { QStringLiteral("a=3\n") });

    EXPECT_FALSE(outcome.saved());
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.lockRefused);
    EXPECT_EQ(outcome.code, ombrix::kSaveStopped);
    EXPECT_TRUE(m_written.isEmpty());
    EXPECT_EQ(m_server, QStringLiteral("a=%1\n").arg(100 + kMostMergeRounds - 1));
    ASSERT_EQ(answers.asked.size(), kMostMergeRounds + 1);
    EXPECT_EQ(answers.asked.last(),
        QStringLiteral("Your changes to the list were not saved: other sessions kept saving what you changed while "
                       "you were asked about it.\nThey are kept here; save again."));
    EXPECT_EQ(m_reads, kMostMergeRounds);
    // Taken for each read and given back before each question; nothing is taken for the last answer.
    using Q = IQuorvex2;
    std::vector<int> rounds;
    for (int round = 0; round < kMostMergeRounds; ++round)
        rounds.insert(rounds.end(), { Q::kLockUserUpdate, Q::kUnlockUserUpdate });
    EXPECT_EQ(m_state.lockCalls, rounds);
}

} // namespace
} // namespace dravik
