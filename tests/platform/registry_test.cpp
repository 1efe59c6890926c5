/*
 * Exercises the registry through the file behind it: values and keys set by path, batches,
 * parsing, permissions and the file's location. Most tests begin with a TempRegistry, call the
 * static Registry methods or a Batch, and then compare what is read back, often with the file's
 * exact text as well. Others point DRAVIK_REGISTRY at a file of their own through EnvGuard; the
 * environment is shared by the whole process, so the guard must stay in scope for as long as that
 * file is meant. Tests of a refusal demand that the file's bytes stay the same.
 */
#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "env_guard.h"
#include "platform/registry/registry.h"
#include "platform/work_count.h"
#include "tests/support/temp_dir.h"
#include "tests/support/temp_registry.h"

namespace {

using registry::Batch;
using registry::Registry;
using registry::Root;
using registry::Status;

// Reads in binary, so comparisons are of the exact bytes. A file that can't be opened gives an
// empty string, not a failure.
std::string readText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the content in place. The stream is a temporary, so the text is flushed and the file
// closed by the end of the statement, before the registry reads it.
void writeText(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Follows links, as stat does, and returns the permission bits without the file type.
unsigned modeOf(const std::filesystem::path& p)
{
    struct stat st { };
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST(Registry, SetAndGetValuesOfBothTypes)
{
    testsupport::TempRegistry reg;
    // The empty value name means the key's default value, as in the Windows registry.
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "Some.Class\\CLSID", "", "{X}"), Status::Ok);
    ASSERT_EQ(Registry::setInt(Root::CurrentUser, "Software\\Dravik", "Port", -6900), Status::Ok);

    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "Some.Class\\CLSID", ""), "{X}");
    EXPECT_EQ(Registry::getInt(Root::CurrentUser, "Software\\Dravik", "Port"), -6900);
    // Each root is its own tree, and a value of the other type reads as missing.
    EXPECT_FALSE(Registry::getString(Root::LocalMachine, "Some.Class\\CLSID", ""));
    EXPECT_FALSE(Registry::getInt(Root::ClassesRoot, "Some.Class\\CLSID", ""));
    EXPECT_FALSE(Registry::getString(Root::CurrentUser, "Software\\Dravik", "Port"));
    // Setting a value made its whole path.
    EXPECT_TRUE(Registry::keyExists(Root::ClassesRoot, "Some.Class"));
    // A value replaced by one of the other type.
    ASSERT_EQ(Registry::setString(Root::CurrentUser, "Software\\Dravik", "Port", "6900"), Status::Ok);
    EXPECT_EQ(Registry::getString(Root::CurrentUser, "Software\\Dravik", "Port"), "6900");
    EXPECT_FALSE(Registry::getInt(Root::CurrentUser, "Software\\Dravik", "Port"));
}

// A second write in other letter case changes the value but not the spelling, so the file ends up
// with "Mode"="b" under the key as it was first written.
TEST(Registry, NamesIgnoreLetterCaseAndKeepTheirFirstCase)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "Velmora.Ombrix\\CurVer", "Mode", "a"), Status::Ok);
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "VELMORA.OMBRIX\\curver", "MODE", "b"), Status::Ok);

    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "velmora.ombrix\\CURVER", "mode"), "b");
    // One entry, not two, shows that the second write found the first key and did not make another
    // beside it.
    EXPECT_EQ(Registry::subKeys(Root::ClassesRoot, ""), std::vector<std::string>{ "Velmora.Ombrix" });
    EXPECT_EQ(Registry::subKeys(Root::ClassesRoot, "velmora.ombrix"), std::vector<std::string>{ "CurVer" });
    EXPECT_NE(readText(reg.file()).find("\"Mode\"=\"b\""), std::string::npos);
}

// The delete names {A} in lower case and takes both of its children with it, while the parent
// CLSID and the sibling {B} stay.
TEST(Registry, DeleteKeyTreeRemovesOnlyThatBranch)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32", "", "a.so"), Status::Ok);
    ASSERT_EQ(Registry::createKey(Root::ClassesRoot, "CLSID\\{A}\\Programmable"), Status::Ok);
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "CLSID\\{B}", "", "b"), Status::Ok);

    EXPECT_EQ(Registry::deleteKeyTree(Root::ClassesRoot, "clsid\\{a}"), Status::Ok);
    EXPECT_FALSE(Registry::keyExists(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32"));
    EXPECT_FALSE(Registry::keyExists(Root::ClassesRoot, "CLSID\\{A}"));
    EXPECT_TRUE(Registry::keyExists(Root::ClassesRoot, "CLSID"));
    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "CLSID\\{B}", ""), "b");

    // Outside a batch a missing key is told as NotFound; Batch lets the same thing pass.
    EXPECT_EQ(Registry::deleteKeyTree(Root::ClassesRoot, "CLSID\\{A}"), Status::NotFound);
    EXPECT_EQ(Registry::deleteValue(Root::ClassesRoot, "CLSID\\{B}", "none"), Status::NotFound);
    EXPECT_EQ(Registry::deleteValue(Root::ClassesRoot, "CLSID\\{B}", ""), Status::Ok);
    EXPECT_FALSE(Registry::getString(Root::ClassesRoot, "CLSID\\{B}", ""));
}

// The paths have an empty part in the middle, at the start and at the end, and a line break, which
// would split a key's header over two lines of the file. Writes answer InvalidName, while a read
// has no status to give and simply finds no value.
TEST(Registry, MalformedPathsAreRefused)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "Keep", "", "x"), Status::Ok);
    // Taken after a good write, so the last check shows that a refused change leaves the stored
    // text alone.
    const std::string before = readText(reg.file());
    for (const char* path : { "a\\\\b", "\\a", "a\\", "line\nbreak" }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Registry::setString(Root::ClassesRoot, path, "", "v"), Status::InvalidName);
        EXPECT_EQ(Registry::createKey(Root::ClassesRoot, path), Status::InvalidName);
        EXPECT_FALSE(Registry::getString(Root::ClassesRoot, path, ""));
    }
    // A whole root is never removed.
    EXPECT_EQ(Registry::deleteKeyTree(Root::ClassesRoot, ""), Status::InvalidName);
    EXPECT_EQ(readText(reg.file()), before);
}

TEST(Registry, TextSurvivesTheFile)
{
    testsupport::TempRegistry reg;
    // Holds the characters the format itself uses (quote, backslash, brackets, equals, at sign),
    // then line break, tab, carriage return, a control byte and UTF-8. It serves as both the
    // value's name and its text, because each must survive quoting.
    const std::string awkward = "quote\" back\\slash\nline\ttab\r\x01 [brackets] = @ caf\xC3\xA9";
    ASSERT_EQ(Registry::setString(Root::LocalMachine, "Key [1]\\Sub", awkward, awkward), Status::Ok);
    ASSERT_EQ(Registry::setInt(Root::LocalMachine, "Key [1]", "min", INT32_MIN), Status::Ok);
    // A key without values has nothing but its own header to be remembered by.
    ASSERT_EQ(Registry::createKey(Root::LocalMachine, "Key [1]\\Empty"), Status::Ok);

    // A copy under another name is parsed afresh, not served from what this process wrote.
    testsupport::TempDir dir;
    std::filesystem::copy_file(reg.file(), dir.file("copy"));
    EnvGuard env("DRAVIK_REGISTRY", dir.file("copy").c_str());
    EXPECT_EQ(Registry::getString(Root::LocalMachine, "key [1]\\sub", awkward), awkward);
    EXPECT_EQ(Registry::getInt(Root::LocalMachine, "Key [1]", "MIN"), INT32_MIN);
    EXPECT_TRUE(Registry::keyExists(Root::LocalMachine, "Key [1]\\Empty"));
}

TEST(Registry, SeesAChangeMadeByAnotherWriter)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::CurrentUser, "K", "v", "first"), Status::Ok);
    // Makes sure the first content has been read by this process, so the last check proves that a
    // replaced file is noticed and the earlier reading is not served again.
    ASSERT_EQ(Registry::getString(Root::CurrentUser, "K", "v"), "first");
    // Another process replaces the file the same way this one does: a new file renamed into place.
    const auto tmp = reg.file().string() + ".other";
    writeText(tmp, "[HKEY_CURRENT_USER\\K]\n\"v\"=\"other\"\n");
    ASSERT_EQ(::rename(tmp.c_str(), reg.file().c_str()), 0);
    EXPECT_EQ(Registry::getString(Root::CurrentUser, "K", "v"), "other");
}

TEST(Registry, AReadingHoldsEveryValueAsTheFileHeldThemWhenItWasMade)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "Some.Class\\CLSID", "", "{X}"), Status::Ok);
    ASSERT_EQ(Registry::setInt(Root::CurrentUser, "Software\\Dravik", "Port", 6900), Status::Ok);
    // A Reading is a snapshot: it is made while Port is 6900 and still says so after the write of
    // 7000, whereas a Reading made afterwards says 7000. Use one where several values must belong
    // together.
    const registry::Reading before;
    ASSERT_EQ(Registry::setInt(Root::CurrentUser, "Software\\Dravik", "Port", 7000), Status::Ok);

    EXPECT_EQ(before.getString(Root::ClassesRoot, "some.class\\clsid", ""), "{X}");
    EXPECT_EQ(before.getInt(Root::CurrentUser, "Software\\Dravik", "Port"), 6900);
    EXPECT_FALSE(before.getInt(Root::ClassesRoot, "Some.Class\\CLSID", ""));
    // The trailing backslash makes the path malformed, which a Reading answers as a missing value,
    // just as it does for a value of the other type.
    EXPECT_FALSE(before.getString(Root::CurrentUser, "Software\\Dravik\\", "Port"));
    EXPECT_EQ(registry::Reading().getInt(Root::CurrentUser, "Software\\Dravik", "Port"), 7000);
}

// The first key is well formed, yet it reads as missing too: one bad line makes the whole file
// unreadable. A write then returns IoError, since saving would replace the user's text with only
// what had been understood.
TEST(Registry, FileThatCannotBeUnderstoodIsNeverOverwritten)
{
    testsupport::TempRegistry reg;
    const std::string broken = "[HKEY_CLASSES_ROOT\\A]\n@=\"ok\"\nthis line means nothing\n";
    writeText(reg.file(), broken);
    EXPECT_FALSE(Registry::getString(Root::ClassesRoot, "A", ""));
    EXPECT_EQ(Registry::setString(Root::ClassesRoot, "B", "", "x"), Status::IoError);
    EXPECT_EQ(readText(reg.file()), broken);
    // Why, for the user to be told.
    EXPECT_EQ(Registry::unreadableBecause(), "line 3: a value name that is not a quoted text");
    // Mending the file is enough to clear the reason, because the answer follows the file as it
    // now stands and nothing has to be reset.
    writeText(reg.file(), "[HKEY_CLASSES_ROOT\\A]\n@=\"ok\"\n");
    EXPECT_EQ(Registry::unreadableBecause(), std::nullopt);
    std::filesystem::remove(reg.file());
    EXPECT_EQ(Registry::unreadableBecause(), std::nullopt) << "a registry not written yet reads as empty";
    std::filesystem::create_directory(reg.file());
    EXPECT_NE(Registry::unreadableBecause(), std::nullopt) << "a folder in its place";
}

// The file's text stays byte for byte what it always was: keys sorted under their parent, each
// with its header, a root's header only when the root holds values.
TEST(Registry, FileTextIsUnchangedByARewrite)
{
    testsupport::TempRegistry reg;
    // The parent a has no values but still gets a header, and a comes before B, although plain
    // byte order would put the capital first.
    const std::string text = "; dravik registry\n\n"
                             "[HKEY_CLASSES_ROOT]\n@=\"top\"\n\n"
                             "[HKEY_CLASSES_ROOT\\a]\n\n"
                             "[HKEY_CLASSES_ROOT\\a\\Sub]\n\"Name\"=\"x\\ty\"\n\"n\"=dword:ffffffff\n\n"
                             "[HKEY_CLASSES_ROOT\\B]\n\n"
                             "[HKEY_CURRENT_USER\\Software]\n@=\"\"\n\n";
    writeText(reg.file(), text);
    // Sets the value to what it already holds, naming the key and the value in other letter case.
    // The bytes must therefore come out the same, with Sub and Name spelled as before.
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "a\\sub", "NAME", "x\ty"), Status::Ok);
    EXPECT_EQ(readText(reg.file()), text);
}

// Files and paths a hostile writer could make: each is refused as a whole, named on standard error
// with its line, never rewritten, and found in time linear in its size.
TEST(Registry, DeepPathsAreRefused)
{
    testsupport::TempRegistry reg;
    // One k and 99999 more make a path 100000 keys deep.
    std::string deep = "k";
    for (int i = 1; i < 100000; ++i)
        deep += "\\k";
    EXPECT_EQ(Registry::createKey(Root::CurrentUser, deep), Status::InvalidName);
    EXPECT_FALSE(Registry::keyExists(Root::CurrentUser, deep));
    // The limit is 512 keys: one k and 511 more are accepted and can be read back, and a single
    // level further is InvalidName.
    std::string deepest = "k";
    for (int i = 1; i < 512; ++i)
        deepest += "\\k";
    ASSERT_EQ(Registry::setString(Root::CurrentUser, deepest, "", "deepest"), Status::Ok);
    EXPECT_EQ(Registry::getString(Root::CurrentUser, deepest, ""), "deepest");
    EXPECT_EQ(Registry::createKey(Root::CurrentUser, deepest + "\\k"), Status::InvalidName);

    const std::filesystem::path fixture = PLATFORM_TEST_DATA "/registry-513-deep";
    testsupport::TempDir dir;
    // A file whose only line is one header a million keys deep, about two megabytes, tried beside
    // the fixture from the test data.
    std::string million = "[HKEY_CURRENT_USER\\k";
    for (int i = 1; i < 1000000; ++i)
        million += "\\k";
    million += "]\n";
    for (const auto& [name, text] :
        { std::pair<std::string, std::string>{ "fixture", readText(fixture) }, { "million", million } }) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = dir.file(name);
        writeText(file, text);
        EnvGuard env("DRAVIK_REGISTRY", file.c_str());
        // Capturing starts before the first call that touches the file, since that is when the
        // refusal is reported.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Registry::keyExists(Root::CurrentUser, "k"));
        // The path is a good one, so the refusal comes from the file: IoError here, where a bad
        // path would give InvalidName.
        EXPECT_EQ(Registry::setString(Root::CurrentUser, "other", "", "x"), Status::IoError);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the registry file " + file.string() + " was not read (line "), std::string::npos) << said;
        EXPECT_NE(said.find("more than 512 keys deep"), std::string::npos) << said;
        // Two calls met the bad file, and the only line break is the last character, so one
        // message was written.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "once, not at every call: " << said;
        EXPECT_EQ(readText(file), text);
    }
}

// Siblings in descending order, each moving every key before it in a sorted insert; values all in
// one key, each compared with every one before it in a plain search. The steps counted are the
// reading's comparisons, lookups and moves: a tenfold file takes about tenfold steps (a little more
// for the one sort), where a quadratic reading takes a hundredfold.
std::uint64_t stepsToReadSiblingsAndValues(int siblings, int values)
{
    testsupport::TempRegistry reg;
    std::string text = "; dravik registry\n\n";
    // Counts down, so the file runs from the highest name to s100000. Starting at 100000 gives
    // each name six digits, which makes the order of the names the same as the order of the
    // numbers.
    for (int i = siblings; i-- > 0;)
        text += "[HKEY_CURRENT_USER\\s" + std::to_string(100000 + i) + "]\n\n";
    text += "[HKEY_CURRENT_USER\\values]\n";
    for (int i = 0; i < values; ++i)
        text += "\"v" + std::to_string(i) + "\"=dword:0000002a\n";
    // Repeats the first value's name in a capital and with the other type. The later line must
    // win, while the name keeps its first spelling, v0.
    text += "\"V0\"=\"again\"\n";
    writeText(reg.file(), text);
    // The count is taken as a difference, so steps made before this point, such as those of an
    // earlier call, don't enter it.
    const std::uint64_t before = platform::WorkCount::total();
    // This sibling stands last of them in the file and must come first once the keys are sorted.
    EXPECT_TRUE(Registry::keyExists(Root::CurrentUser, "s100000"));
    // One more than the siblings, for the key named values.
    EXPECT_EQ(Registry::subKeys(Root::CurrentUser, "").size(), static_cast<std::size_t>(siblings) + 1);
    EXPECT_EQ(Registry::getInt(Root::CurrentUser, "values", "v" + std::to_string(values - 1)), 42);
    EXPECT_EQ(Registry::getString(Root::CurrentUser, "values", "v0"), "again") << "the last of one name wins";
    // The write is counted as well, and it produces the file text that the checks below look at.
    EXPECT_EQ(Registry::setInt(Root::CurrentUser, "values", "v1", 1), Status::Ok);
    const std::uint64_t steps = platform::WorkCount::total() - before;
    const std::string written = readText(reg.file());
    // The text was made in descending order, so finding the lowest name before the highest shows
    // that the keys were sorted on the way.
    EXPECT_LT(written.find("[HKEY_CURRENT_USER\\s100000]"),
        written.find("[HKEY_CURRENT_USER\\s" + std::to_string(100000 + siblings - 1) + "]"));
    // v0 holds the later text, v1 the 1 just written, and v2 is still 0x2a, which is 42; the
    // values keep their order in the file.
    EXPECT_NE(written.find("\"v0\"=\"again\"\n\"v1\"=dword:00000001\n\"v2\"=dword:0000002a\n"), std::string::npos);
    return steps;
}

TEST(Registry, ManySiblingsAndValuesReadInLinearTime)
{
    const std::uint64_t small = stepsToReadSiblingsAndValues(5000, 3000);
    const std::uint64_t large = stepsToReadSiblingsAndValues(50000, 30000);
    // 8000 is the 5000 siblings plus the 3000 values, so the count must come to more than one step
    // for each of them.
    EXPECT_GT(small, 8000u) << "the reading's steps are counted";
    // The factor 15 lies between the tenfold work of a linear reading, with room for the sort, and
    // the hundredfold of a quadratic one. Counting steps instead of time keeps the result the same
    // on a slow or busy machine.
    EXPECT_LT(large, 15 * small) << small << " steps, then " << large << " for ten times as much";
}

TEST(Registry, FileAndNewFoldersArePrivate)
{
    testsupport::TempDir dir;
    // Neither a nor a/b exists yet, so the first write has to make both folders as well as the
    // file.
    const auto file = dir.file("a/b/registry");
    EnvGuard env("DRAVIK_REGISTRY", file.c_str());
    ASSERT_EQ(Registry::setString(Root::CurrentUser, "K", "", "v"), Status::Ok);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(dir.file("a")), 0700u);
    EXPECT_EQ(modeOf(dir.file("a/b")), 0700u);
    // A file someone widened is private again after the next write.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(Registry::setString(Root::CurrentUser, "K", "", "w"), Status::Ok);
    EXPECT_EQ(modeOf(file), 0600u);
    // Only the registry and its lock file are left: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("a/b")), {}), 2);
}

// DRAVIK_REGISTRY wins as a whole path; then comes XDG_CONFIG_HOME, then .config under HOME. An
// empty variable counts as unset, so the last case passes over two of them and ends at
// /h/.config/dravik/registry.
TEST(Registry, FileLocationFollowsTheEnvironment)
{
    struct Case {
        const char* registry;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        { "/r/file", "/x", "/h", "/r/file" },
        { nullptr, "/x", "/h", "/x/dravik/registry" },
        { "", "", "/h", "/h/.config/dravik/registry" },
    };
    for (const Case& c : cases) {
        EnvGuard r("DRAVIK_REGISTRY", c.registry), x("XDG_CONFIG_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(registry::registryFile(), c.expected);
    }
}

// The order of the changes decides the result: {A} is deleted before the writes beneath it, so Old
// is gone and InprocServer32 remains. With the deletion last, the new key would be lost too.
TEST(RegistryBatch, AppliesAllChangesInOrder)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "CLSID\\{A}\\Old", "", "stale"), Status::Ok);
    Batch batch;
    // Replacing a key whole: delete (missing is fine in a batch), then write it anew.
    batch.deleteKeyTree(Root::ClassesRoot, "CLSID\\{A}");
    batch.deleteKeyTree(Root::ClassesRoot, "CLSID\\{Missing}");
    batch.setString(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32", "", "/m.so");
    batch.setString(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment");
    batch.createKey(Root::ClassesRoot, "CLSID\\{A}\\Programmable");
    batch.setInt(Root::CurrentUser, "K", "n", 7);
    ASSERT_EQ(batch.commit(), Status::Ok);

    EXPECT_FALSE(Registry::keyExists(Root::ClassesRoot, "CLSID\\{A}\\Old"));
    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32", ""), "/m.so");
    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32", "threadingmodel"), "Apartment");
    EXPECT_TRUE(Registry::keyExists(Root::ClassesRoot, "CLSID\\{A}\\Programmable"));
    EXPECT_EQ(Registry::getInt(Root::CurrentUser, "K", "n"), 7);
}

// The bad path is the third change of four, after a deletion and a write that would succeed alone.
// None of them may show, because a batch takes effect whole or not at all.
TEST(RegistryBatch, FailingChangeLeavesTheFileAsItWas)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "CLSID\\{A}", "", "kept"), Status::Ok);
    const std::string before = readText(reg.file());
    Batch batch;
    batch.deleteKeyTree(Root::ClassesRoot, "CLSID\\{A}");
    batch.setString(Root::ClassesRoot, "New", "", "x");
    batch.setString(Root::ClassesRoot, "Bad\\\\Path", "", "x");
    batch.setString(Root::ClassesRoot, "After", "", "x");
    EXPECT_EQ(batch.commit(), Status::InvalidName);

    // Looks at the bytes and then at lookups, so that neither the file nor what this process
    // believes of it holds part of the batch.
    EXPECT_EQ(readText(reg.file()), before);
    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "CLSID\\{A}", ""), "kept");
    EXPECT_FALSE(Registry::keyExists(Root::ClassesRoot, "New"));
}

TEST(RegistryBatch, WriteFailureLeavesTheFileAsItWas)
{
    testsupport::TempRegistry reg;
    ASSERT_EQ(Registry::setString(Root::ClassesRoot, "A", "", "kept"), Status::Ok);
    const std::string before = readText(reg.file());
    // No file may grow past the current registry's size (this binds root too), so the new one can't be
    // written out whole.
    struct rlimit old { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and commit can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers just the soft limit; the hard one stays, so the old setting can be put back without
    // special rights.
    small.rlim_cur = before.size();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Batch batch;
    // The longer text makes the new file larger than the old one, which is what brings the write
    // up against the limit.
    batch.setString(Root::ClassesRoot, "A", "", "changed and longer");
    // The status is kept and checked later, because the limit holds for every file this process
    // writes and should be lifted before anything else is done.
    const Status status = batch.commit();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(status, Status::IoError);
    EXPECT_EQ(readText(reg.file()), before);
    EXPECT_EQ(Registry::getString(Root::ClassesRoot, "A", ""), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(reg.file().parent_path()), {}), 2)
        << "the temporary file is removed";
}

// Each thread writes to a key of its own, but all share one file. A writer that read the file
// before another's change and saved after it would drop that change, so all 4 times 25 values must
// be found at the end.
TEST(Registry, ConcurrentWritersLoseNothing)
{
    testsupport::TempRegistry reg;
    constexpr int threads = 4, writes = 25;
    std::vector<std::thread> pool;
    // Atomic because the threads count in it together; the checks themselves wait until the
    // threads are joined.
    std::atomic<int> failures{ 0 };
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([t, &failures] {
            for (int i = 0; i < writes; ++i)
                if (Registry::setInt(Root::CurrentUser, "T" + std::to_string(t), std::to_string(i), i) != Status::Ok)
                    ++failures;
        });
    for (auto& th : pool)
        th.join();
    EXPECT_EQ(failures, 0);
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < writes; ++i)
            EXPECT_EQ(Registry::getInt(Root::CurrentUser, "T" + std::to_string(t), std::to_string(i)), i);
}

} // namespace
