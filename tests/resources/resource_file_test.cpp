// Resource files: what an export writes, what the import dialog offers to each viewer, and how the
// chosen resources come into the grid.
#include "core/files/ansi_text_file.h"
#include "core/session.h"
#include "resources/resource_file.h"
#include "resources/resource_loading.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Each line gives a kind letter, id, name, type, availability, cost, two y/n letters and the
// e-mail. The e-mail runs to the closing bracket, so Tim's "t@x,u" keeps its comma. The second
// letter says that the cost varies; lathe carries a y there but has no table in kCosts.
const QString kResources = QStringLiteral("<RE-SOURCE>\n<h,pm,Max,Project Manager,1 u/d,9.000 /d,y,n,m@x>\n"
                                          "<h,tm,Tim,Team Member,1 u/d,5.000 /d,y,y,t@x,u>\n"
                                          "<o,lathe,Lathe,Machine,2 u/d,4 /u,n,y,>\n<RE-SOURCE_END>\n");
const QString kCosts = QStringLiteral("<RESOURCE_COST>\n<res_name>\ntm\n<1772319600,1782770400,12.500>\n"
                                      "<res_name_end>\n<RESOURCE_COST_END>\n");

TEST(ResourceFile, AnExportReadsBackAsItWasStored)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("P1.prs").string());
    const QString text = ResourceFile::text(kResources, kCosts);
    ASSERT_EQ(AnsiTextFile::write(path, text), AnsiTextFile::WriteOutcome::Written);
    const std::optional<QString> back = AnsiTextFile::read(path);
    ASSERT_TRUE(back);
    // Pins the separator: two newlines between the parts, on top of the one that ends kResources.
    EXPECT_EQ(*back, kResources + "\n\n" + kCosts);

    const ResourceFile::Contents contents = ResourceFile::read(*back, Session::kAdministrator);
    EXPECT_EQ(contents.fault, ResourceFile::Contents::Fault::None);
    // The parts come back equal to the constants, so the blank lines between them belong to
    // neither.
    EXPECT_EQ(contents.resourcePart, kResources);
    EXPECT_EQ(contents.costPart, kCosts);
    // An item reads "id (name)-type", in file order; idOfItem takes the id out of it again.
    EXPECT_EQ(
        contents.items, (QStringList{ "pm (Max)-Project Manager", "tm (Tim)-Team Member", "lathe (Lathe)-Machine" }));

    // Into an empty project: each chosen resource with its flags and, when its cost varies, its periods.
    ResourceBook book = ResourceLoading::fromResourceList({}, {});
    // import returns the ids it left out as duplicates, so an empty list means that both choices
    // came in.
    EXPECT_TRUE(ResourceFile::import(book, contents.resourcePart, contents.costPart, { "tm", "lathe" }).isEmpty());
    EXPECT_EQ(book.rows[0], (ResourceRow{ "tm", "Tim", "Team Member", "1 u/d", "5.000 /d", "t@x,u" }));
    EXPECT_EQ(book.rows[1].id, QStringLiteral("lathe"));
    // Two imported resources plus the fifteen rows the book keeps below them.
    EXPECT_EQ(book.rows.size(), 17);
    ASSERT_EQ(book.costTables.size(), 1);
    EXPECT_EQ(book.costTables[0].periods.first().rate, 12.5);
    EXPECT_TRUE(book.records[book.recordIndex("tm")].costVaries);
    EXPECT_FALSE(book.records[book.recordIndex("lathe")].costVaries); // no table in the file
    // An import is not a save: the ids stay out of savedIds until ResourceSave has run.
    EXPECT_TRUE(book.savedIds.isEmpty());
}

TEST(ResourceFile, EachViewerIsOfferedWhatItMayImport)
{
    struct Case {
        int role;
        QStringList ids;
    };
    // Managers and leaders are not offered a project manager, while role 3 is offered the whole
    // list. The filter therefore does not follow a simple order of rank.
    const Case cases[]
        = { { Session::kAdministrator, { "pm", "tm", "lathe" } }, { Session::kProjectManager, { "tm", "lathe" } },
              { Session::kProjectLeader, { "tm", "lathe" } }, { 3, { "pm", "tm", "lathe" } } };
    // mid(12) drops the opening marker, eleven characters and a newline, so that the new first
    // line can bring its own.
    const QString withLeader
        = QStringLiteral("<RE-SOURCE>\n<h,pl,Pia,Project Leader,1 u/d,1 /d,y,n,>\n") + kResources.mid(12);
    for (const Case& c : cases) {
        QStringList ids;
        for (const QString& item : ResourceFile::read(kResources, c.role).items)
            ids.append(ResourceFile::idOfItem(item));
        EXPECT_EQ(ids, c.ids) << c.role;
    }
    // Of the four lines the leader loses pm and pl, which leaves 2; the manager loses pm alone,
    // which leaves 3.
    EXPECT_EQ(ResourceFile::read(withLeader, Session::kProjectLeader).items.size(), 2);
    EXPECT_EQ(ResourceFile::read(withLeader, Session::kProjectManager).items.size(), 3);
}

TEST(ResourceFile, FilesWithoutResourcesAreRecognised)
{
    EXPECT_EQ(ResourceFile::read("<RESOURCE_COST>\n", 16).fault, ResourceFile::Contents::Fault::NoResources);
    EXPECT_EQ(ResourceFile::read("<RE-SOURCE>\n<RE-SOURCE_END>\n", 16).fault, ResourceFile::Contents::Fault::NoLines);
    // The closing marker alone is enough to get NoLines instead of NoResources, and neither the
    // junk nor the x line counts as a resource.
    EXPECT_EQ(
        ResourceFile::read("junk\n<x,a,b,c>\n<RE-SOURCE_END>\n", 16).fault, ResourceFile::Contents::Fault::NoLines);
    // A manager's file read by a leader still has lines: the list is merely empty.
    const auto onlyManager = ResourceFile::read(
        "<RE-SOURCE>\n<h,pm,Max,Project Manager,1,1,y,n,>\n<RE-SOURCE_END>\n", Session::kProjectLeader);
    // The fault describes the file, the items what this viewer may take from it.
    EXPECT_EQ(onlyManager.fault, ResourceFile::Contents::Fault::None);
    EXPECT_TRUE(onlyManager.items.isEmpty());
}

TEST(ResourceFile, ResourcesAlreadyInTheProjectAreNamedAndLeftOut)
{
    ResourceBook book = ResourceLoading::fromResourceList(
        ParseResourceText("<RE-SOURCE>\n<h,tm,Tim,Team Member,1 u/d,1 /d,y,n,>\n<o,lathe,L,Machine,1,1,n,n,>\n"
                          "<o,third,T,Machine,1,1,n,n,>\n<RE-SOURCE_END>\n"),
        {});
    const ResourceBook before = book;
    // "nobody" is not in the file: it is neither added nor reported as a duplicate.
    const QStringList duplicates = ResourceFile::import(book, kResources, kCosts, { "tm", "pm", "lathe", "nobody" });
    EXPECT_EQ(duplicates, (QStringList{ "tm", "lathe" }));
    EXPECT_EQ(ResourceFile::duplicatesMessage(duplicates),
        QStringLiteral("Could not import resources 'tm, lathe', The resources are already in this project"));
    // Rows 0 to 2 were taken, so pm goes into the first free one.
    EXPECT_EQ(book.rows[3].id, QStringLiteral("pm"));
    EXPECT_EQ(book.rows.size(), before.rows.size() + 1);
    // The project's own values win: tm keeps its "1 /d" although the file says "5.000 /d".
    EXPECT_EQ(book.rows.mid(0, 3), before.rows.mid(0, 3));
}

} // namespace
} // namespace dravik
