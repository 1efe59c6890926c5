/*
 * Checks the list of attachments a user puts together, and how the stored link list is found.
 * Newly chosen files and links stand in one list with the items the server already holds, and the
 * kind of an item is told from its text. The constructor takes earlier choices, addStored() brings
 * in what a record has on the server, and addFile() and addLink() accept or refuse further ones.
 */
#include "tests/tracking/tracking_fixture.h"

#include "tracking/attachment_choice.h"
#include "tracking/url_list_store.h"

namespace {

using namespace dravik;
using trackingtest::TrackingTest;
using Kind = AttachmentChoice::Kind;
using Add = AttachmentChoice::AddResult;

class Choice : public TrackingTest { };

TEST_F(Choice, FifteenFilesAtMostWhateverElseIsListed)
{
    QStringList files;
    // The numbers are padded to f00 up to f14, so sorting by text keeps them in the order made;
    // otherwise f10 would come before f2. The whole list is compared below.
    for (int i = 0; i < 15; ++i)
        files.append(makeFile(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
    AttachmentChoice choice(files.mid(0, 14), { QStringLiteral("http://a.example/") });
    m_server.addTask(100011, 0);
    m_server.storeLinkList(100011, "<URL>\nhttp://b.example/\n<URL_END>\n");
    choice.addStored(m_server, *m_folder, 100011, 'm');
    // Sixteen items are listed by now: fourteen files, one new link and one stored link. Only the
    // files count towards the limit, so one more fits.
    EXPECT_TRUE(choice.mayAddFile());
    EXPECT_EQ(choice.addFile(files[14]), Add::Added);
    EXPECT_FALSE(choice.mayAddFile());
    EXPECT_EQ(choice.addFile(makeFile(QStringLiteral("g.txt"))), Add::TooMany);
    EXPECT_EQ(choice.files(), files);
    // Links and stored items never count, and remain addable.
    EXPECT_TRUE(choice.addLink(QStringLiteral("http://c.example/")));
}

TEST_F(Choice, FilesAreRefusedWhenListedAlreadyOrUnusable)
{
    const QString path = makeFile(QStringLiteral("Report.doc"));
    AttachmentChoice choice({}, {});
    ASSERT_EQ(choice.addFile(path), Add::Added);
    struct Case {
        QString path;
        Add result;
    };
    // The cases run one after another against the same choice, which holds Report.doc. A refused
    // path must leave it unchanged, as the last check confirms.
    const Case cases[] = {
        { path, Add::Duplicate },
        { makeFile(QStringLiteral("REPORT.DOC")), Add::Duplicate }, // the same name in capitals
        { QStringLiteral("  ") + path + QStringLiteral(" "), Add::Duplicate },
        { makeFile(QStringLiteral("Report.d")), Add::Duplicate }, // a prefix of a listed path
        { makeFile(QStringLiteral("empty.txt"), QByteArray()), Add::Unusable },
        { QString::fromStdString(m_dir.file("missing.txt").string()), Add::Unusable },
        { QString::fromStdString(m_dir.path().string()), Add::Unusable }, // a folder
        { QStringLiteral("   "), Add::Empty },
    };
    for (const Case& c : cases)
        EXPECT_EQ(choice.addFile(c.path), c.result) << c.path.toStdString();
    EXPECT_EQ(choice.files(), QStringList{ path });
}

TEST_F(Choice, StoredItemsShowButCanNotBeRemoved)
{
    m_server.addTask(100011, 0);
    m_server.storeLinkList(100011, "<URL>\nhttp://one.example/\nhttp://two.example/\n<URL_END>\n");
    const QString file = makeFile(QStringLiteral("notes.txt"));
    ASSERT_TRUE(m_server.attachFile(100011, 'm', file));
    ASSERT_TRUE(m_server.attachFile(100011, 'x', file)); // another category: not listed
    AttachmentChoice choice({ makeFile(QStringLiteral("new.txt")) }, { QStringLiteral("http://three.example/") });
    choice.addStored(m_server, *m_folder, 100011, 'm');
    // The beginning of the text marks the kind: "Old : " a stored file, "old : url - " a stored
    // link, "URL : " a new link, and a bare path a new file. kindOf() is given nothing else, so
    // these texts must not change on their own.
    QStringList expected{ QStringLiteral("Old : notes.txt"), QStringLiteral("old : url - http://one.example/"),
        QStringLiteral("old : url - http://two.example/"), QStringLiteral("URL : http://three.example/") };
    expected.prepend(makeFile(QStringLiteral("new.txt")));
    EXPECT_EQ(choice.items(), expected);
    const Kind kinds[] = { Kind::File, Kind::StoredFile, Kind::StoredLink, Kind::StoredLink, Kind::Link };
    for (int i = 0; i < choice.items().size(); ++i) {
        EXPECT_EQ(AttachmentChoice::kindOf(choice.items()[i]), kinds[i]) << i;
        EXPECT_EQ(choice.mayRemove(i), kinds[i] == Kind::File || kinds[i] == Kind::Link) << i;
    }
    // Item 1 is a stored file, so the call does nothing and five items remain. Item 4 is the new
    // link and does go.
    choice.remove(1);
    EXPECT_EQ(choice.items().size(), 5);
    choice.remove(4);
    EXPECT_TRUE(choice.links().isEmpty());
}

TEST_F(Choice, LinksComeBackInTheOrderShownWithoutLeadingBlanks)
{
    AttachmentChoice choice({}, {});
    // This link is added first but comes back last: the links are ordered by their text, not by
    // when they were added.
    EXPECT_TRUE(choice.addLink(QStringLiteral(" \t\nhttp://b.example/")));
    EXPECT_TRUE(choice.addLink(QStringLiteral("http://a.example/")));
    // Nothing is left once the leading blanks are gone, so the link is refused.
    EXPECT_FALSE(choice.addLink(QStringLiteral(" \n")));
    EXPECT_TRUE(choice.addLink(QStringLiteral("http://a.example/"))); // duplicates of links are kept
    EXPECT_EQ(choice.links(),
        QStringList({ QStringLiteral("http://a.example/"), QStringLiteral("http://a.example/"),
            QStringLiteral("http://b.example/") }));
}

TEST(UrlListInUse, TheNewestLiveListNamedAsTheLinkList)
{
    auto entry = [](char type, char index, const char* name, char state) {
        AttachmentRecord r;
        r.type = type;
        r.index = index;
        r.fileName = QString::fromLatin1(name);
        r.state = state;
        return r;
    };
    EXPECT_FALSE(UrlListStore::listInUse({}));
    // Each entry fails on one point: the first has state 'l', the second type 'm' and the third
    // another file name.
    EXPECT_FALSE(UrlListStore::listInUse(
        { entry('v', 1, "dvk_url.url", 'l'), entry('m', 2, "dvk_url.url", 'a'), entry('v', 3, "other.url", 'a') }));
    // Index 3 is higher but has state 'l', so it is passed over. Index 2 wins over 1, and its name
    // in capitals still matches.
    const auto found = UrlListStore::listInUse(
        { entry('v', 1, "dvk_url.url", 'a'), entry('v', 2, "DVK_URL.URL", 'a'), entry('v', 3, "dvk_url.url", 'l') });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 2);
}

} // namespace
