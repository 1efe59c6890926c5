// The risk-log events a user's saves keep until the log holds them: kept in order, each read back
// whole, given up one by one, and nothing that is not a whole event of the place taken for one.
#include "core/files/pending_risk_log_events.h"
#include "core/files/text_store.h"
#include "tests/support/private_data_home.h"
#include "tests/support/taken_place.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>

namespace dravik {
namespace {

using Place = PendingRiskLogEvents::Place;

const Place kAlice{ QStringLiteral("planning.example"), 6900, QStringLiteral("Bridge"), QStringLiteral("alice") };

QString event(const QString& risks)
{
    return QStringLiteral("<RISK>\n<1790000000,alice,0,0,0,0,1.000,2.000,%1>\n<4,o,Pour,0,0,0,0,'R1','R1'>\n"
                          "<ENDRISK>\n")
        .arg(risks);
}

QStringList textsOf(const QList<PendingRiskLogEvents::Event>& events)
{
    QStringList texts;
    for (const PendingRiskLogEvents::Event& e : events)
        texts.append(e.text);
    return texts;
}

class PendingRiskLogEventsTest : public ::testing::Test {
protected:
    testsupport::PrivateDataHome m_home;
};

TEST_F(PendingRiskLogEventsTest, EventsComeBackInTheOrderTheyWereKeptUntilEachIsDropped)
{
    const PendingRiskLogEvents kept(kAlice);
    ASSERT_FALSE(PendingRiskLogEvents::defaultFolder().isEmpty());
    for (const char* risks : { "Rain", "Strike", "Flood" })
        ASSERT_TRUE(kept.keep(event(QString::fromLatin1(risks))));
    // Another user's, another project's and another server's events are theirs; the letter case of a
    // server or user name makes no other place.
    ASSERT_TRUE(PendingRiskLogEvents(Place{ kAlice.host, kAlice.port, kAlice.project, QStringLiteral("bob") })
                    .keep(event(QStringLiteral("Bob's"))));
    ASSERT_TRUE(PendingRiskLogEvents(Place{ kAlice.host, 6901, kAlice.project, kAlice.userId })
                    .keep(event(QStringLiteral("Other server"))));
    const PendingRiskLogEvents sameInOtherCase(
        Place{ QStringLiteral("Planning.Example"), 6900, QStringLiteral("Bridge"), QStringLiteral("Alice") });

    const QList<PendingRiskLogEvents::Event> events = sameInOtherCase.events();
    EXPECT_EQ(textsOf(events), QStringList({ event("Rain"), event("Strike"), event("Flood") }));
    PendingRiskLogEvents::drop(events[1]);
    EXPECT_EQ(textsOf(kept.events()), QStringList({ event("Rain"), event("Flood") }));

    // The folder and its files are the user's alone.
    const QString folder = PendingRiskLogEvents::defaultFolder();
    EXPECT_EQ(QFile::permissions(folder).toInt() & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(events[0].path).toInt() & 0x0077, 0);
}

// The reader takes only a whole event of the place that kept it: anything else is left where it is
// and counts for nothing, and nothing that is not one event is kept.
TEST_F(PendingRiskLogEventsTest, AFileThatIsNotOneWholeEventIsNeitherKeptNorRead)
{
    const QString header = QStringLiteral("server=planning.example\nport=6900\nproject=Bridge\nuser=alice\n\n");
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        { "no event", header },
        { "no blank line", header.trimmed() + u'\n' + event("Rain") },
        { "a field missing", QStringLiteral("server=planning.example\nport=6900\nuser=alice\n\n") + event("Rain") },
        { "a port that is no port", QString(header).replace("6900", "69x0") + event("Rain") },
        { "two events", header + event("Rain") + event("Strike") },
        { "the log's end inside", header + event("Rain").replace("<4,", "<ENDRISKLOG_DB>\n<4,") },
        { "an event cut short", header + event("Rain").chopped(3) },
        { "no event line", header + QStringLiteral("<RISK>\n<ENDRISK>\n") },
    };
    const PendingRiskLogEvents kept(kAlice);
    const QString folder = PendingRiskLogEvents::defaultFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(PendingRiskLogEvents::parse(c.text));
        const QString path = folder + QStringLiteral("/0-damaged.event");
        ASSERT_TRUE(TextStore::write(TextFile::PendingRiskLogEvent, path, c.text));
        // Named as the place's own files are, so that only what it holds tells it apart.
        const QString named = folder + u'/' + QFileInfo(kept.keep(event("Probe"))->path).fileName().section(u'-', 0, 0)
            + QStringLiteral("-0.event");
        QFile::remove(named);
        ASSERT_TRUE(QFile::rename(path, named));
        EXPECT_EQ(textsOf(kept.events()), QStringList{ event("Probe") });
        for (const PendingRiskLogEvents::Event& e : kept.events())
            PendingRiskLogEvents::drop(e);
        EXPECT_TRUE(QFileInfo::exists(named));
        QFile::remove(named);
        if (c.text.startsWith(header))
            EXPECT_FALSE(kept.keep(c.text.mid(header.size())));
    }
    const PendingRiskLogEvents::Parsed whole = *PendingRiskLogEvents::parse(header + event("Rain"));
    EXPECT_EQ(whole.place, kAlice);
    EXPECT_EQ(whole.eventText, event("Rain"));
}

// A link in the folder's place could lead the events anywhere: no folder is used, and nothing is kept.
TEST_F(PendingRiskLogEventsTest, AFolderThatIsALinkIsNotUsed)
{
    const std::filesystem::path data = m_home.folder().path();
    std::filesystem::create_directories(data / "elsewhere");
    std::filesystem::create_directories(data / "dravik");
    std::filesystem::create_directory_symlink(data / "elsewhere", data / "dravik" / "risk-log");
    EXPECT_EQ(PendingRiskLogEvents::defaultFolder(), QString());
    EXPECT_FALSE(PendingRiskLogEvents(kAlice).keep(event("Rain")));
    EXPECT_TRUE(std::filesystem::is_empty(data / "elsewhere"));
}

// Only a regular file of the folder is read: under a kept event's name, a link to a whole event of the
// place kept elsewhere, a link to a device, a pipe or a folder is passed over and left as it is.
TEST_F(PendingRiskLogEventsTest, OnlyARegularFileOfTheFolderIsRead)
{
    const PendingRiskLogEvents kept(kAlice);
    const QString probe = kept.keep(event("Probe"))->path;
    const QString named = PendingRiskLogEvents::defaultFolder() + u'/' + QFileInfo(probe).fileName().section(u'-', 0, 0)
        + QStringLiteral("-0.event");
    const std::string whole
        = (QStringLiteral("server=planning.example\nport=6900\nproject=Bridge\nuser=alice\n\n") + event("Rain"))
              .toStdString();
    for (const testsupport::TakenPlace::By by : testsupport::TakenPlace::kAll) {
        SCOPED_TRACE(testsupport::TakenPlace::name(by));
        const std::filesystem::path path = QFile::encodeName(named).toStdString();
        {
            const testsupport::TakenPlace taken(by, path, whole);
            if (!taken.unavailable().empty())
                continue;
            EXPECT_EQ(textsOf(kept.events()), QStringList{ event("Probe") });
            EXPECT_EQ(taken.changed(), "");
        }
        std::filesystem::remove_all(path);
    }
}

} // namespace
} // namespace dravik
