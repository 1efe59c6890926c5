// Link labels: their address, colours and a click that opens the address, or says why not.
#include "core/files/desktop_actions.h"
#include "core/prompt.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/fake_desktop.h"
#include "widgets/hand_bitmap_button.h"
#include "widgets/link_label.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace dravik {

QApplication& widgetsApp();

namespace {

class LinkLabels : public testing::Test {
protected:
    // Runs before each test's body, so the application exists by the time the labels are made.
    void SetUp() override { widgetsApp(); }
    // Records the addresses that labels open and can be told to fail, so no browser is started.
    testsupport::FakeDesktop m_desktop;
    testsupport::ScriptedPrompt m_prompt;
    // Routes prompts to m_prompt while the fixture lives. It is declared after m_prompt so that it
    // is destroyed first.
    PromptScope m_scope{ m_prompt };
};

TEST_F(LinkLabels, TheTextIsTheAddressUntilOneIsSet)
{
    // With no SetURL() call, the label's own text is the address it opens.
    CLinkLabel fromText(QStringLiteral("https://example.org/a"));
    fromText.show();
    QTest::mouseClick(&fromText, Qt::LeftButton);
    CLinkLabel given(QStringLiteral("Our web site"));
    given.SetURL(QStringLiteral("https://example.org/b"));
    given.show();
    QTest::mouseClick(&given, Qt::LeftButton);
    EXPECT_EQ(m_desktop.urls, (QStringList{ "https://example.org/a", "https://example.org/b" }));
    EXPECT_EQ(given.text(), QStringLiteral("Our web site"));
    EXPECT_EQ(given.toolTip(), QStringLiteral("https://example.org/b"));
    // A successful open marks the label visited, which also switches its colour.
    EXPECT_TRUE(given.GetVisited());
    EXPECT_EQ(given.currentColour(), QColor(85, 26, 139));
}

TEST_F(LinkLabels, AFailedOpenSaysSoAndStaysUnvisited)
{
    // The open now fails: the label must report it through the prompt and keep its unvisited
    // colour.
    m_desktop.opensUrls = false;
    CLinkLabel label(QStringLiteral("https://example.org"));
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(m_prompt.texts(), QStringList{ CLinkLabel::kCouldNotOpen });
    EXPECT_FALSE(label.GetVisited());
    EXPECT_EQ(label.currentColour(), QColor(0, 0, 238));
}

TEST_F(LinkLabels, HoverColourWhileThePointerIsOver)
{
    CLinkLabelStatic label(QStringLiteral("Forgot password?"));
    // The first colour shows at rest and the third under the pointer.
    label.SetColours(Qt::blue, Qt::darkMagenta, Qt::red);
    label.show();
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.currentColour(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    EXPECT_EQ(label.currentColour(), QColor(Qt::blue));
}

TEST_F(LinkLabels, TheStaticLabelLeavesTheClickToItsOwner)
{
    CLinkLabelStatic label(QStringLiteral("https://example.org"));
    label.show();
    QSignalSpy clicked(&label, &CLinkLabelStatic::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // Although the text is an address, this label only emits clicked(); opening something and
    // marking the label visited are left to the owner.
    EXPECT_TRUE(m_desktop.urls.isEmpty());
    EXPECT_FALSE(label.GetVisited());
}

TEST_F(LinkLabels, TheHandButtonShowsTheHand)
{
    CHandBitmapButton button;
    QPixmap face(40, 20);
    face.fill(Qt::blue);
    button.loadBitmaps(face);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    // The icon size must follow the 40 by 20 picture.
    EXPECT_EQ(button.iconSize(), QSize(40, 20));
}

} // namespace
} // namespace dravik
