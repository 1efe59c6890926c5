#include "core/server/server_records.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "serverapi/wire/bytes.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/task_list_record.h"
#include "serverapi/wire/windows1252.h"

namespace dravik {
namespace {

// The integers the program keeps under its own names sit at the offsets the wire layer gives them,
// in host order as they cross the dispatch boundary.
// Every byte, alone and amid plain text, reads as the code page's own conversion reads it.
TEST(ServerRecords, EveryByteOfTheCodePageReadsAsItsConverterReadsIt)
{
    EXPECT_FALSE(fromAnsi(std::string()).isNull());
    EXPECT_TRUE(fromAnsi(std::string()).isEmpty());
    for (int byte = 1; byte < 256; ++byte) {
        for (const std::string& text :
            { std::string(1, char(byte)), "Phase " + std::string(1, char(byte)) + " A\xE9" }) {
            const QString expected = QString::fromStdString(ombrix::ansiToUtf8(text));
            EXPECT_EQ(fromAnsi(text), expected) << byte;
        }
    }
}

TEST(ServerRecords, VersionTimesComeFromTheirOffsets)
{
    ombrix::Bytes bytes(VersionRecord::kSize);
    ombrix::storeHost32(bytes.data() + 68, 1000);
    ombrix::storeHost32(bytes.data() + 72, 2000);
    const auto version = decodeRecord<VersionRecord>(bytes);
    EXPECT_EQ(version.created, 1000);
    EXPECT_EQ(version.saved, 2000);
    EXPECT_EQ(encodeRecord(version), bytes);
}

TEST(ServerRecords, AttachmentIntegersComeFromTheirOffsets)
{
    ombrix::Bytes bytes(AttachmentRecord::kSize);
    bytes[0] = 'm';
    bytes[1] = 3;
    ombrix::storeHost32(bytes.data() + 4, 7);
    ombrix::storeHost32(bytes.data() + 264, 4096);
    ombrix::storeHost32(bytes.data() + 268, 123456);
    bytes[272] = 'l';
    const auto attachment = decodeRecord<AttachmentRecord>(bytes);
    EXPECT_EQ(attachment.value4, 7);
    EXPECT_EQ(attachment.size, 4096);
    EXPECT_EQ(attachment.attachedAt, 123456);
    EXPECT_EQ(attachment.state, 'l');
    EXPECT_EQ(encodeRecord(attachment), bytes);
}

// The program forwards its configuration file as it stands: trailing blanks and bytes after a text's
// NUL are the module's to normalise, not the program's.
TEST(ServerRecords, InterfaceConfigurationTravelsByteForByte)
{
    std::string file(UIConfigRecord::kSize, '\0');
    file.replace(4, 8, "Menu  \0x", 8);
    file[5191] = '\x7f';
    const UIConfigRecord record{ file };
    const ombrix::Bytes bytes = encodeRecord(record);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file);
    EXPECT_EQ(decodeRecord<UIConfigRecord>(bytes), record);
}

// A list as long as a large plan's reads every record as a read of that record alone: texts that
// records repeat, texts of their own, texts of their own that records then repeat, shorter texts
// after longer ones, a full field, code-page bytes,
// and nothing of the bytes after the last whole record.
TEST(ServerRecords, AListReadsEveryRecordAsItsOwnReadWould)
{
    constexpr int kRecords = 70000;
    const std::string owners[] = { "ann", "bob", "\x80uro", "" };
    ombrix::Bytes bytes;
    for (int i = 0; i < kRecords; ++i) {
        ombrix::TaskListRecord record;
        record.recordNumber = 100011 + i;
        record.taskNumber = std::to_string(i + 1);
        record.owner = owners[i % 4];
        record.savedBy = owners[(i / 7) % 4];
        record.name = i % 1000 == 0 ? std::string(90, char('A' + i % 26)) : "Task " + std::to_string(i % 13 * i);
        record.plannedDuration = i % 3 ? "D5" : "";
        // One of a kind through the first records, then the same in every record.
        record.functionalArea = i < 3000 ? "area " + std::to_string(i) : "area";
        record.outlineLevel = char('1' + i % 3);
        // Longer than any field, so that the field is full; and the numbers around the texts.
        record.reviewer = i % 500 == 0 ? std::string(300, 'r') : "";
        record.plannedStart = 1700000000 + i;
        record.reminderTimes[std::size_t(i % 5)] = i;
        record.milestone = i % 2 ? '1' : '2';
        const ombrix::Bytes one = ombrix::wire::encode(record, ombrix::wire::IntOrder::Host);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    bytes.resize(bytes.size() + 100, 'x');

    const QList<TaskListRecord> list = decodeRecords<TaskListRecord>(bytes, std::size_t(kRecords) + 5);
    ASSERT_EQ(list.size(), kRecords);
    for (int i = 0; i < kRecords; ++i) {
        const auto one = std::span<const std::uint8_t>(bytes).subspan(
            std::size_t(i) * TaskListRecord::kSize, TaskListRecord::kSize);
        ASSERT_EQ(list.at(i), decodeRecord<TaskListRecord>(one)) << i;
    }
    EXPECT_EQ(list.at(2).owner, QStringLiteral("\u20acuro"));
    EXPECT_EQ(decodeRecords<TaskListRecord>(bytes, 3).size(), 3);
}

} // namespace
} // namespace dravik
