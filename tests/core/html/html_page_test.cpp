#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "core/html/html_page.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::CHtmlPage;
using dravik::htmlEscape;

TEST(HtmlPage, HostileValuesStayText)
{
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        { "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;" },
        { "&amp;", "&amp;amp;" },
        { "say \"hi\" 'there'", "say &quot;hi&quot; &#39;there&#39;" },
        { "%s%d%%", "%s%d%%" },
        { "plain ümlaut", "plain ümlaut" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(htmlEscape(QString::fromUtf8(c.value)), QString::fromUtf8(c.written)) << c.value;
        CHtmlPage page;
        page.write(u"<td>%s</td><td>%s</td>", { QString::fromUtf8(c.value), QStringLiteral("next") });
        EXPECT_EQ(page.text(), QStringLiteral("<td>%1</td><td>next</td>").arg(QString::fromUtf8(c.written))) << c.value;
    }
}

TEST(HtmlPage, PercentSignsOfTheMarkupAndMissingValues)
{
    CHtmlPage page;
    page.write(u"<table width=\"100%%\">%d|%s|%q|", { QStringLiteral("7") });
    EXPECT_EQ(page.text(), QStringLiteral("<table width=\"100%\">7||%q|"));
}

TEST(HtmlPage, FrameDeclaresUtf8AndEscapesTheTitle)
{
    CHtmlPage page;
    page.begin(QStringLiteral("Plan <b> & co"));
    page.end();
    EXPECT_EQ(page.text(),
        QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Plan &lt;b&gt; &amp; co</title></head>"
                       "<body></body></html>"));
}

TEST(HtmlPage, SavesUtf8AndReportsAFailedWrite)
{
    testsupport::TempDir dir;
    CHtmlPage page;
    page.write(u"<p>%s</p>", { QStringLiteral("Łódź") });
    const QString path = QString::fromStdString(dir.file("page.htm").string());
    ASSERT_TRUE(page.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<p>\xC5\x81\xC3\xB3\x64\xC5\xBA</p>"));
    file.close();

    // Text outside ASCII in the markup and beside escaped characters, a pair of surrogates included.
    page.write(u"<p title=\"Größe\">%s</p>", { QString::fromUtf8("\xF0\x9F\x93\x85<é>&\xF0\x9F\x93\x85") });
    ASSERT_TRUE(page.save(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
        QByteArray("<p>\xC5\x81\xC3\xB3\x64\xC5\xBA</p><p title=\"Gr\xC3\xB6\xC3\x9F\x65\">"
                   "\xF0\x9F\x93\x85&lt;\xC3\xA9&gt;&amp;\xF0\x9F\x93\x85</p>"));
    file.close();

    QString error;
    EXPECT_FALSE(page.save(QString::fromStdString(dir.file("no/such/folder/page.htm").string()), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(HtmlPage, ACharacterSplitBetweenPiecesIsSavedWhole)
{
    // The two halves of one character outside the basic plane, in two values written one after the other.
    testsupport::TempDir dir;
    CHtmlPage page;
    page.write(u"<p>%s", { QString(QChar(0xD83D)) });
    page.write(u"%s</p>", { QString(QChar(0xDCC5)) });
    EXPECT_EQ(page.text(), QString::fromUtf8("<p>\xF0\x9F\x93\x85</p>"));
    const QString path = QString::fromStdString(dir.file("page.htm").string());
    ASSERT_TRUE(page.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<p>\xF0\x9F\x93\x85</p>"));
}

// A device whose writes fail from a given byte on, as a full disk does.
class FillingDevice : public QBuffer {
public:
    explicit FillingDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        return pos() + length > m_room ? -1 : QBuffer::writeData(data, length);
    }

private:
    qint64 m_room;
};

// The same rows into a page kept whole and into one made for a device: the device gets the page's
// bytes, a character split between two values at the moment a piece goes out included, while the
// page made for it never keeps more than one piece.
TEST(HtmlPage, APageMadeForADeviceSendsItsBytesAndKeepsOnlyAPiece)
{
    const auto make = [](CHtmlPage& page, qsizetype* mostKept) {
        // Every row ends with the first half of a character and the next begins with its second.
        page.begin(QStringLiteral("Large"));
        const QString first(QChar(0xD83D)), second(QChar(0xDCC5));
        for (int row = 0; row < 20000; ++row) {
            page.write(u"%s<tr><td>%d</td><td>%s</td>",
                { row ? second : QString(), QString::number(row), QStringLiteral("Łódź <%1>").arg(row) });
            page.write(u"</tr>%s", { first });
            *mostKept = std::max(*mostKept, page.keptBytes());
        }
        page.write(u"%s", { second });
        page.end();
    };
    qsizetype keptWhole = 0, keptAsSent = 0;
    CHtmlPage whole;
    make(whole, &keptWhole);
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    CHtmlPage sent(device);
    make(sent, &keptAsSent);
    EXPECT_TRUE(sent.finish());
    EXPECT_EQ(QString::fromUtf8(device.data()), whole.text());
    EXPECT_EQ(whole.text().count(QString::fromUtf8("\xF0\x9F\x93\x85")), 20000);
    EXPECT_EQ(sent.byteCount(), device.data().size());
    EXPECT_GT(keptWhole, 4 * CHtmlPage::kSendAt);
    EXPECT_LT(keptAsSent, CHtmlPage::kSendAt + 1024);

    FillingDevice full(CHtmlPage::kSendAt + 10);
    CHtmlPage cut(full);
    qsizetype unused = 0;
    make(cut, &unused);
    EXPECT_FALSE(cut.finish());
}

TEST(HtmlPage, APageSavedAsItIsMadeReplacesTheFileOnlyWhole)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("page.htm").string());
    const auto rows = [](CHtmlPage& page) {
        for (int row = 0; row < 30000; ++row)
            page.write(u"<p>%s</p>", { QStringLiteral("row %1 é").arg(row) });
    };
    CHtmlPage whole;
    rows(whole);
    ASSERT_TRUE(CHtmlPage::saveAsMade(path, rows));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), whole.text());

    QString error;
    EXPECT_FALSE(
        CHtmlPage::saveAsMade(QString::fromStdString(dir.file("no/such/folder/page.htm").string()), rows, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
