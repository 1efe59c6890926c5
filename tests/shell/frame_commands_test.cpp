/*
 * Checks how rows brought by a folder are merged into the frame's command table. The rows are
 * passed to add() in one go, and the table is then asked for its order, its permissions and its
 * handlers. A set of rows that names an id twice must be refused without leaving a trace.
 */
#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "shell/frame_commands.h"

namespace {

using dravik::CommandRow;
using dravik::FrameCommands;
using dravik::FrameRoute;
using dravik::FrameRule;
namespace cmd = dravik::cmd;

// Lists the texts of one menu in table order, with "-" for an entry without text, which is a
// separator. The table's entries need a menu that is not null, since comparing a std::string with
// a null pointer is undefined.
std::vector<std::string> texts(const FrameCommands& commands, const std::string& menu)
{
    std::vector<std::string> texts;
    for (const dravik::FrameCommandEntry& entry : commands.table())
        if (menu == entry.menu)
            texts.emplace_back(entry.text ? entry.text : "-");
    return texts;
}

TEST(FrameCommandTable, AFolderRowTakesItsPlaceAndBringsItsHandler)
{
    FrameCommands commands;
    int runs = 0;
    // Both new View rows have order 3065, and the higher id comes first, so the result shows that
    // arrival and not the id settles a tie.
    const CommandRow rows[] = {
        // Between the View commands and the separator before Show Side Bar; rows of one order keep
        // the order they came in.
        { { 3065, 40001, "&View", "&One", FrameRule::Project, FrameRoute::Folder }, {}, [&runs] { runs += 2; } },
        { { 3065, 40000, "&View", "&Two", FrameRule::Project, FrameRoute::Folder }, {}, [&runs] { ++runs; } },
        // The handler of a place the frame keeps: its line stays the frame's.
        { { 0, cmd::kCalendar, nullptr, nullptr, FrameRule::Always, FrameRoute::Folder }, {}, [&runs] { runs += 4; } },
    };
    commands.add(rows);

    const std::vector<std::string> view = texts(commands, "&View");
    ASSERT_EQ(view.size(), 11U);
    EXPECT_EQ(view[6], "&Usage Graphs");
    EXPECT_EQ(view[7], "&One");
    EXPECT_EQ(view[8], "&Two");
    EXPECT_EQ(view[9], "-");
    EXPECT_EQ(view[10], "Show Side &Bar");

    FrameCommands::Rights rights{};
    // A Project rule refuses without an open project, even for role 16, and allows role 3 once
    // there is one.
    EXPECT_FALSE(commands.allows(40000, QString(), 16, rights));
    EXPECT_TRUE(commands.allows(40000, QStringLiteral("P1"), 3, rights));
    // The frame's rule of the place holds, whatever the handler's row says.
    EXPECT_FALSE(commands.allows(cmd::kCalendar, QStringLiteral("P1"), 3, rights));
    EXPECT_STREQ(commands.find(cmd::kCalendar)->text, "Calendar");

    for (int id : { 40000, 40001, cmd::kCalendar })
        commands.handler(id)->run();
    // The handlers add 1, 2 and 4, so three calls reach 7 only if each id ran its own handler.
    EXPECT_EQ(runs, 7);
    EXPECT_EQ(commands.handler(cmd::kLogin), nullptr);
}

TEST(FrameCommandTable, OneTableNamingAnIdTwiceIsRefusedWhole)
{
    FrameCommands commands;
    const CommandRow rows[] = {
        { { 3065, 40000, "&View", "&One", FrameRule::Project, FrameRoute::Folder }, {}, [] {} },
        { { 0, 40000, nullptr, nullptr, FrameRule::Project, FrameRoute::Folder }, {}, [] {} },
    };
    EXPECT_THROW(commands.add(rows), std::logic_error);
    // The first row was valid by itself, so finding nothing under its id shows that the check
    // precedes any change to the table.
    EXPECT_EQ(commands.find(40000), nullptr);
    EXPECT_EQ(commands.handler(40000), nullptr);
}

} // namespace
