/*
 * Runs the creation of a project twice on one ProjectCreationSave object against a fake server
 * that refuses a single placeholder. The server counts calls by member, and those counts show that
 * the second run sends only what was not yet accepted. The fake class, the session's host and port
 * and the scripted prompt must all be in place before the first run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>

#include "core/session.h"
#include "serverapi/wire/dispids.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_dispatch_class.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_registry.h"
#include "wizard/new_project_saves.h"
#include "wizard/ui_config_file.h"

namespace dravik::wizard {
namespace {

// A server that accepts everything but refuses the seventh placeholder record once.
class RefusingServer {
public:
    RefusingServer()
    {
        com::CLSID clsid;
        clsid.data1 = 0x0FA4E1F0u;
        clsid.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x13, 0x01 };
        // The handler captures this, so the object must stay where it was built for as long as the
        // class exists.
        m_class = std::make_unique<testsupport::FakeDispatchClass>("Velmora.Ombrix", clsid, m_counts,
            [this](int, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>&, com::Variant* result) {
                if (flags != com::DISPATCH_METHOD)
                    return com::S_OK; // Port and Host
                ++calls[member];
                std::int32_t answer = ombrix::kServerOk;
                // Only the seventh call is refused; the retry is the eighth and goes through.
                if (member == ombrix::dispid::ombrix7::kSubmitReport && calls[member] == 7)
                    answer = -1;
                if (result)
                    *result = com::Variant(answer);
                // A refusal travels in the returned value while the call itself succeeds, so the
                // caller has to look at the answer and not just the result code.
                return com::S_OK;
            });
    }
    std::map<com::DISPID, int> calls;

private:
    // Declared before m_class, which is given it, so that it is destroyed later.
    testsupport::FakeDispatchClass::Counts m_counts;
    std::unique_ptr<testsupport::FakeDispatchClass> m_class;
};

TEST(ProjectCreationSave, ASecondRunResumesAtTheRefusedPlaceholder)
{
    testsupport::TempRegistry registry;
    testsupport::TempDir dir;
    const QString config = QString::fromStdString((dir.path() / "cfg").string());
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5192, 'c'));
    f.close();
    testsupport::ProgramStateGuard programState;
    session().serverHost = QStringLiteral("127.0.0.1");
    session().serverPort = 1;
    testsupport::ScriptedPrompt answers;
    PromptScope scope(answers);
    RefusingServer server;

    ProjectCreationSave creation;
    EXPECT_FALSE(creation.run(QStringLiteral("rocket"), config, dravik::session()));
    EXPECT_EQ(creation.placeholdersAccepted(), 6);
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].startsWith(QStringLiteral("Could not add a new project into the server.\n")));
    // The same object is run again because it holds the progress made so far.
    EXPECT_TRUE(creation.run(QStringLiteral("rocket"), config, dravik::session()));
    EXPECT_EQ(server.calls[ombrix::dispid::ombrix7::kCreateProject], 1);
    EXPECT_EQ(server.calls[ombrix::dispid::ombrix7::kWriteTemplate], 1);
    EXPECT_EQ(server.calls[ombrix::dispid::ombrix7::kCustomizeInterface], 1);
    // The first run makes seven calls, six of them accepted, and the second makes the remaining
    // four.
    EXPECT_EQ(server.calls[ombrix::dispid::ombrix7::kSubmitReport], 11) << "ten accepted, one refused";
    EXPECT_EQ(creation.placeholdersAccepted(), 10);
}

} // namespace
} // namespace dravik::wizard
