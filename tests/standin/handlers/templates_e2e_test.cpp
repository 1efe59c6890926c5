// A project's settings blocks through the module: templates, the interface configuration and its
// stamp, the warning settings and the report generator's settings.

#include <QStringList>

#include <ctime>
#include <functional>
#include <optional>

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/rg_setting_record.h"
#include "serverapi/wire/ui_config_record.h"
#include "serverapi/wire/warning_settings_record.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

// Stores blocks of settings for the project "Alpha" through the module and checks that they come
// back unchanged. The templates are three texts, while the other blocks travel as bytes made by
// encode() and are compared as bytes or decoded again by check(). The interface configuration also
// has a stamp that the server sets, and check() gets a copy only when its own stamp is older. What
// a read gives before anything is stored differs: the templates answer -406 with empty texts, the
// rest answer 0.
class TemplatesTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
    }

    QStringList readTemplates(int* result)
    {
        // Start with a text that no template has, so that an output the call did not fill is not
        // taken for an empty template.
        QString rep = "unset", res = "unset", ver = "unset";
        *result = ombrix()->ReadTemplates("Alpha", adminId(), adminPassword(), &rep, &res, &ver);
        return { rep, res, ver };
    }

    // The interface configuration as the program's file holds it (integers in host order).
    static ombrix::UIConfigRecord sampleConfig(const std::string& title)
    {
        ombrix::UIConfigRecord c;
        // This stamp does not survive storing, as the server puts in its own; a test has to
        // replace it before comparing whole records.
        c.stamp = 12345;
        c.headerTexts[0] = "Header";
        c.block1.title = title;
        c.block1.flag = 'y';
        // The last item of the first block, and below it fields from later blocks, so that a shift
        // anywhere between them would show when the record is read back.
        c.block1.items[19] = "Last item";
        c.block5.itemFlags[3] = 'n';
        c.block7.text = "A longer text of the seventh block";
        c.pairs[2].longText = "Closing pair";
        return c;
    }

    int customize(const ombrix::UIConfigRecord& config)
    {
        return ombrix()->CustomizeInterface("Alpha", adminId(), adminPassword(),
            com::Variant(ombrix::wire::encode(config, ombrix::wire::IntOrder::Host)));
    }

    // The configuration CheckUICfg hands over, or nullopt with the result when none came.
    std::optional<ombrix::UIConfigRecord> check(std::int32_t stamp, int* result)
    {
        com::Variant menu;
        *result = ombrix()->CheckUICfg("Alpha", adminId(), adminPassword(), stamp, &menu);
        // Decoding needs a full record, so anything else, including no bytes at all, counts as no
        // configuration. The result is passed on in either case, and callers check it separately.
        if (!menu.bytes() || menu.bytes()->size() != ombrix::UIConfigRecord::kSize)
            return std::nullopt;
        return ombrix::wire::decode<ombrix::UIConfigRecord>(*menu.bytes(), ombrix::wire::IntOrder::Host);
    }
};

TEST_F(TemplatesTest, TemplatesRoundTrip)
{
    int result = 0;
    EXPECT_EQ(readTemplates(&result), (QStringList{ "", "", "" })) << "none written yet";
    EXPECT_EQ(result, -406);

    ASSERT_EQ(ombrix()->WriteTemplate(
                  "Alpha", adminId(), adminPassword(), "Report Template", "Change Task Status Information", ""),
        -406);
    EXPECT_EQ(readTemplates(&result), (QStringList{ "Report Template", "Change Task Status Information", "" }));
    EXPECT_EQ(result, -406);

    // Each write replaces all three templates: the empty first text removes "Report Template" from
    // the write before.
    ASSERT_EQ(ombrix()->WriteTemplate("Alpha", adminId(), adminPassword(), "", "Zürich\nzweite Zeile", "5 €"), -406);
    EXPECT_EQ(readTemplates(&result), (QStringList{ "", "Zürich\nzweite Zeile", "5 €" }));
}

TEST_F(TemplatesTest, InterfaceConfigurationComesWithTheServersStamp)
{
    int result = 0;
    EXPECT_FALSE(check(0, &result).has_value());
    EXPECT_EQ(result, 0) << "nothing stored yet";

    // Taken before storing, so the server's stamp, which is in seconds like this one, cannot be
    // smaller.
    const auto before = static_cast<std::int32_t>(std::time(nullptr));
    ASSERT_EQ(customize(sampleConfig("File")), -406);
    auto got = check(0, &result);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(result, -406);
    const std::int32_t stamp = got->stamp;
    EXPECT_GE(stamp, before);
    auto expected = sampleConfig("File");
    // With the stamp taken over, one comparison of the whole record covers every other field.
    expected.stamp = stamp;
    EXPECT_EQ(*got, expected);

    // A client whose copy carries the stamp has nothing to fetch; one with an older copy does.
    EXPECT_FALSE(check(stamp, &result).has_value());
    EXPECT_EQ(result, 0);
    // One less than the current stamp is enough to count as an older copy.
    EXPECT_TRUE(check(stamp - 1, &result).has_value());

    // A change in the same second still gets a newer stamp.
    ASSERT_EQ(customize(sampleConfig("Edit")), -406);
    got = check(stamp, &result);
    ASSERT_TRUE(got.has_value());
    // Both changes may fall in the same second, so the clock alone could give equal stamps and a
    // client with the first copy would never learn of the second.
    EXPECT_GT(got->stamp, stamp);
    EXPECT_EQ(got->block1.title, "Edit");
}

TEST_F(TemplatesTest, SettingsBlocksRoundTrip)
{
    ombrix::WarningSettingsRecord warn;
    warn.warnBeforeEnd = 'y';
    warn.daysBeforeEnd = 3;
    warn.warnInactive = 'n';
    warn.inactiveDays = 7;
    warn.warnNotComplete = 'y';
    ombrix::RGSettingRecord rg;
    // The values wrap round after 255: index 85 gives 255 and index 86 gives 2. The block also
    // begins with a zero byte, so it would be lost if it were handled as text that ends at the
    // first zero.
    for (int i = 0; i < 90; ++i)
        rg.bytes += static_cast<char>(i * 3);

    // Gives both kinds of block the same steps; a further kind needs only its bytes and its two
    // calls.
    struct Case {
        const char* what;
        com::ByteArray block; // as the program hands it over, integers in host order
        std::function<int(const com::Variant&)> set;
        std::function<int(com::Variant*)> get;
    };
    const Case cases[] = {
        { "warnings", ombrix::wire::encode(warn, ombrix::wire::IntOrder::Host),
            [&](const com::Variant& v) { return ombrix()->SetWarningStruct("Alpha", adminId(), adminPassword(), v); },
            [&](com::Variant* v) { return ombrix()->GetWarningStruct("Alpha", adminId(), adminPassword(), v); } },
        { "report generator", ombrix::wire::encode(rg),
            [&](const com::Variant& v) { return ombrix()->SetRGSetting("Alpha", adminId(), adminPassword(), v); },
            [&](com::Variant* v) { return ombrix()->ReadRGSetting("Alpha", adminId(), adminPassword(), v); } },
    };
    for (const Case& c : cases) {
        com::Variant out;
        EXPECT_EQ(c.get(&out), 0) << c.what << ": nothing stored yet";
        ASSERT_NE(out.bytes(), nullptr) << c.what;
        // Before anything is stored the call still hands over a block of the full size, all zeros,
        // so the 0 result is what tells it from stored settings.
        EXPECT_EQ(*out.bytes(), com::ByteArray(c.block.size(), 0)) << c.what;

        ASSERT_EQ(c.set(com::Variant(c.block)), -406) << c.what;
        // A new variable, so that the bytes compared below cannot be left over from the first
        // read.
        com::Variant back;
        EXPECT_EQ(c.get(&back), -406) << c.what;
        ASSERT_NE(back.bytes(), nullptr) << c.what;
        EXPECT_EQ(*back.bytes(), c.block) << c.what;
    }
}

} // namespace
} // namespace standintest
