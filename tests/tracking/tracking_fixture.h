#pragma once

#include "core/files/attachment_folder.h"
#include "core/prompt.h"
#include "core/model/task_list.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "tests/tracking/recording_server.h"

#include <gtest/gtest.h>

#include <memory>

namespace trackingtest {

// A project manager "ann" of project "prj" with the default status tables, a recording server, a
// scripted prompt, an attachment folder of the test's own, and a plan of its own.
class TrackingTest : public ::testing::Test {
protected:
    TrackingTest();
    ~TrackingTest() override;

    // Appends a task at the next row: report number 100010 + row.
    qsizetype addTask(int level, int status);
    // A file of the test's folder with some content; its full path.
    QString makeFile(const QString& name, const QByteArray& content = "content");

    testsupport::TempDir m_dir;
    testsupport::ScriptedPrompt m_prompts;
    dravik::PromptScope m_promptScope{ m_prompts };
    RecordingServer m_server;
    dravik::CTaskList plan;
    std::unique_ptr<dravik::AttachmentFolder> m_folder;

private:
    dravik::AttachmentFolder* m_previousFolder = nullptr;
    testsupport::ProgramStateGuard m_programState;
};

} // namespace trackingtest
