/*
 * Packs files to gzip and unpacks them again through real files in a temporary folder, comparing
 * the bytes at both ends. Both functions return 1 on success and -1 on failure, and a failed call
 * must leave no output file behind. Unpacked files must also come out without execute bits,
 * whether the target is new or replaced.
 */
#include "core/files/gzip_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dravik {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Random bytes
// hardly shrink, which keeps the packed file about as long as its source.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

class GzipFileTest : public ::testing::TestWithParam<qsizetype> {
protected:
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

TEST_P(GzipFileTest, PacksAndUnpacksTheSameBytes)
{
    // Empty, one short block, and several 16 KiB blocks with a partial last one.
    const QByteArray content = randomBytes(GetParam());
    writeAll(path("doc.bin"), content);
    ASSERT_EQ(CompressFileToGz(path("doc.bin"), path("doc.bin.gz"), "wb6f"), 1);
    const QByteArray packed = readAll(path("doc.bin.gz"));
    // A gzip file has a header of at least 10 bytes and a trailer of 8, so even empty content
    // packs to no fewer than 18.
    ASSERT_GE(packed.size(), 18);
    EXPECT_EQ(packed.left(2), QByteArray("\x1f\x8b"));
    ASSERT_EQ(DecompressGzFile(path("doc.bin.gz"), path("out.bin")), 1);
    EXPECT_EQ(readAll(path("out.bin")), content);
    // For the empty case the comparison above would pass with no file at all, since readAll gives
    // an empty array for both; only this line tells them apart.
    EXPECT_TRUE(QFile::exists(path("out.bin")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GzipFileTest, ::testing::Values(0, 100, 3 * 16384 + 17));

TEST(GzipFile, AMissingSourceMakesNoPackedFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(CompressFileToGz(dir.filePath("none"), dir.filePath("none.gz"), "wb6f"), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.gz")));
    EXPECT_EQ(DecompressGzFile(dir.filePath("none.gz"), dir.filePath("out")), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("out")));
}

TEST(GzipFile, ADamagedPackLeavesNoHalfFile)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("doc"), randomBytes(50000));
    ASSERT_EQ(CompressFileToGz(dir.filePath("doc"), dir.filePath("doc.gz"), "wb6f"), 1);
    const QByteArray packed = readAll(dir.filePath("doc.gz"));
    // The first half keeps a valid gzip header, so the damage is met only after unpacking has
    // begun. At about 25000 bytes it is longer than one 16 KiB block, so output may already exist
    // when the error comes.
    writeAll(dir.filePath("cut.gz"), packed.left(packed.size() / 2));
    EXPECT_EQ(DecompressGzFile(dir.filePath("cut.gz"), dir.filePath("out")), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("out")));
}

TEST(GzipFile, UnpackedFilesAreNeverExecutable)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("tool.sh"), "#!/bin/sh\necho hi\n");
    ASSERT_EQ(CompressFileToGz(dir.filePath("tool.sh"), dir.filePath("tool.sh.gz"), "wb6f"), 1);
    // An executable file of that name already there loses its execute bits when replaced.
    writeAll(dir.filePath("out.sh"), "old");
    QFile::setPermissions(dir.filePath("out.sh"),
        QFile::permissions(dir.filePath("out.sh")) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    ASSERT_EQ(DecompressGzFile(dir.filePath("tool.sh.gz"), dir.filePath("out.sh")), 1);
    ASSERT_EQ(DecompressGzFile(dir.filePath("tool.sh.gz"), dir.filePath("new.sh")), 1);
    for (const char* name : { "out.sh", "new.sh" }) {
        const auto permissions = QFile::permissions(dir.filePath(QString::fromLatin1(name)));
        EXPECT_FALSE(permissions & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) << name;
    }
}

} // namespace
} // namespace dravik
