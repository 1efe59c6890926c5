// Miscellaneous data and files, local and global, through the second interface, end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "quorvex2_e2e_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr com::DISPID kSetMiscData = 24;
constexpr com::DISPID kGetMiscData = 25;
constexpr com::DISPID kSetMiscDataGlobal = 26;
constexpr com::DISPID kGetMiscDataGlobal = 27;
constexpr com::DISPID kGetMiscFileLocal = 28;
constexpr com::DISPID kSetMiscFileLocal = 29;
constexpr com::DISPID kGetMiscFileGlobal = 30;
constexpr com::DISPID kSetMiscFileGlobal = 31;
constexpr com::DISPID kDeleteMiscDataLocal = 36;
constexpr com::DISPID kDeleteMiscDataGlobal = 37;

constexpr int kOk = -406;
constexpr int kNameNotPresent = -309;

std::string readFile(const std::filesystem::path& path)
{
    // Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty
    // string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // call uploads it.
    std::ofstream(path, std::ios::binary) << contents;
}

class Quorvex2Misc : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject("Bridge");
        // A second project, which stores nothing itself, shows what is seen across projects and
        // what is not.
        createProject("Tunnel");
    }

    // One set of DISPIDs for each scope lets the same helpers and loops run against both.
    struct Scope {
        const char* what;
        com::DISPID set, get, remove, setFile, getFile;
    };
    // The initialisers are positional and all of one type, so a swap would compile. The file
    // members are numbered get before set (28, 29), the reverse of the data members (24, 25), but
    // both are listed set first here.
    static constexpr Scope kLocal{ "local", kSetMiscData, kGetMiscData, kDeleteMiscDataLocal, kSetMiscFileLocal,
        kGetMiscFileLocal };
    static constexpr Scope kGlobal{ "global", kSetMiscDataGlobal, kGetMiscDataGlobal, kDeleteMiscDataGlobal,
        kSetMiscFileGlobal, kGetMiscFileGlobal };

    int setData(const Scope& s, const char* project, const char* name, const char* extn, const std::string& data) const
    {
        return call(s.set, adminArgs(project, { text(name), text(extn), text(data.c_str()) }));
    }
    struct Fetched {
        int result = 0;
        // Differs from every stored text, so a missing item can be told from one that is present
        // but empty.
        std::string text = "untouched";
    };
    Fetched getData(const Scope& s, const char* project, const char* name, const char* extn) const
    {
        Fetched f;
        f.result = call(s.get, adminArgs(project, { text(name), text(extn), com::Variant::byRef(&f.text) }));
        return f;
    }
    int removeData(const Scope& s, const char* project, const char* name, const char* extn) const
    {
        return call(s.remove, adminArgs(project, { text(name), text(extn) }));
    }
    int fileCall(com::DISPID member, const char* project, const std::filesystem::path& path) const
    {
        // The two texts before the path are the same in every call; a scope keeps a single file,
        // so only the path and the project make a difference.
        return call(member, adminArgs(project, { text("ignored"), text("ignored"), text(path.c_str()) }));
    }

    testsupport::TempDir m_files;
};

TEST_F(Quorvex2Misc, TextsAreKeptByNameAndExtensionInTheirScope)
{
    // Everything is stored in both scopes before anything is read. If the scopes shared their
    // storage, "columns=7 global" would have overwritten "columns=7 local" and the local read
    // below would fail.
    for (const Scope& s : { kLocal, kGlobal }) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(setData(s, "Bridge", "layout", "cfg", std::string("columns=7 ") + s.what), kOk);
        ASSERT_EQ(setData(s, "Bridge", "layout", "bak", "older"), kOk);
        ASSERT_EQ(setData(s, "Bridge", "empty", "cfg", ""), kOk);
    }
    for (const Scope& s : { kLocal, kGlobal }) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(getData(s, "Bridge", "layout", "cfg").text, std::string("columns=7 ") + s.what);
        EXPECT_EQ(getData(s, "Bridge", "layout", "bak").text, "older");
        // An empty text is kept as its terminator: a text, though an empty one.
        const Fetched empty = getData(s, "Bridge", "empty", "cfg");
        EXPECT_EQ(empty.result, kOk);
        EXPECT_EQ(empty.text, "");
        // Nothing under another name: no text, Retval 0.
        const Fetched none = getData(s, "Bridge", "layout", "txt");
        // A missing item gives 0, neither kOk nor an error code, so a caller has to test for kOk
        // to know that a text was delivered.
        EXPECT_EQ(none.result, 0);
        EXPECT_EQ(none.text, "untouched");
    }
    // Local items belong to their project; global ones are seen from every project.
    EXPECT_EQ(getData(kLocal, "Tunnel", "layout", "cfg").result, 0);
    EXPECT_EQ(getData(kGlobal, "Tunnel", "layout", "cfg").text, "columns=7 global");

    // The local item is removed in the first pass and the global one in the second, so the kOk of
    // the second removal also shows that the first left the other scope alone.
    for (const Scope& s : { kLocal, kGlobal }) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(removeData(s, "Bridge", "layout", "cfg"), kOk);
        EXPECT_EQ(getData(s, "Bridge", "layout", "cfg").result, 0);
        EXPECT_EQ(removeData(s, "Bridge", "layout", "cfg"), kNameNotPresent);
        // The extension is part of the key: removing "cfg" leaves "bak" under the same name.
        EXPECT_EQ(getData(s, "Bridge", "layout", "bak").text, "older");
    }
}

TEST_F(Quorvex2Misc, EachScopeKeepsOneFile)
{
    // The length is given because the text holds a zero byte, at which a plain C string would end
    // after 5 characters: 5 + 1 + 4 + 1 = 11.
    const std::string localBytes("local\0file\xff", 11);
    // 70,000 bytes is more than a 16-bit length can count, so a size cut to 16 bits anywhere on
    // the way would show.
    const std::string globalBytes(70'000, 'g');
    writeFile(m_files.file("local.bin"), localBytes);
    writeFile(m_files.file("global.bin"), globalBytes);

    // None kept yet: the final result, and no local file made.
    EXPECT_EQ(fileCall(kGetMiscFileLocal, "Bridge", m_files.file("none.bin")), kOk);
    // The result is kOk with or without a file, so whether one was fetched can only be seen on
    // disk. The data members differ, giving 0 for a missing item.
    EXPECT_FALSE(std::filesystem::exists(m_files.file("none.bin")));

    ASSERT_EQ(fileCall(kSetMiscFileLocal, "Bridge", m_files.file("local.bin")), kOk);
    ASSERT_EQ(fileCall(kSetMiscFileGlobal, "Bridge", m_files.file("global.bin")), kOk);

    // A fetched file replaces what the local path held.
    writeFile(m_files.file("out-local.bin"), std::string(100, 'x'));
    // The old contents are 100 bytes and the fetched file only 11, so bytes left over from the old
    // file would make the comparison fail.
    ASSERT_EQ(fileCall(kGetMiscFileLocal, "Bridge", m_files.file("out-local.bin")), kOk);
    EXPECT_EQ(readFile(m_files.file("out-local.bin")), localBytes);
    // Uploaded under Bridge but fetched under Tunnel, because the global file belongs to no single
    // project.
    ASSERT_EQ(fileCall(kGetMiscFileGlobal, "Tunnel", m_files.file("out-global.bin")), kOk);
    EXPECT_EQ(readFile(m_files.file("out-global.bin")), globalBytes);
    // The other project has no local file.
    EXPECT_EQ(fileCall(kGetMiscFileLocal, "Tunnel", m_files.file("tunnel.bin")), kOk);
    EXPECT_FALSE(std::filesystem::exists(m_files.file("tunnel.bin")));
}

} // namespace
