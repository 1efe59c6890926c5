// Keys the window system queues: offered to the listener with their window before Qt delivers them, kept
// from the window when taken, delivered later as if typed then, and left alone once listening stops.
#include "platform/keyboard/window_system_keys.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

using platform::WindowSystemKey;
using platform::WindowSystemKeys;

QGuiApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "keyboard_tests";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* const instance = new QGuiApplication(argc, argv);
    return *instance;
}

// A window that notes the keys it gets, "+a" pressed and "-a" released.
class KeyWindow : public QWindow {
public:
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << QLatin1Char('+') + event->text(); }
    void keyReleaseEvent(QKeyEvent* event) override { keys << QLatin1Char('-') + event->text(); }
};

class WindowSystemKeysTest : public ::testing::Test {
protected:
    WindowSystemKeysTest()
    {
        window.resize(100, 100);
        window.show();
    }

    // Types text as the window system queues keys, and lets them be delivered.
    void type(const QString& text)
    {
        for (const QChar ch : text)
            for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    &window, type, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    QGuiApplication& m_app = guiApp(); // before the window
    KeyWindow window;
    QList<WindowSystemKey> m_offered;
    QList<QWindow*> m_offeredFor;
    int m_otherEvents = 0;
    // Takes every key but "b".
    WindowSystemKeys m_keys{ [this](const WindowSystemKey& key, QWindow* to) {
                                m_offered << key;
                                m_offeredFor << to;
                                return key.text != QLatin1String("b");
                            },
        [this] { ++m_otherEvents; } };
};

TEST_F(WindowSystemKeysTest, KeysAreOfferedFirstAndTakenOnesNeverReachTheWindow)
{
    m_keys.listen();
    ASSERT_TRUE(m_keys.isListening());
    type(QStringLiteral("ab"));
    ASSERT_EQ(m_offered.size(), 4);
    EXPECT_EQ(m_offered[0].type, QEvent::KeyPress);
    EXPECT_EQ(m_offered[0].key, int(Qt::Key_A));
    EXPECT_EQ(m_offered[0].text, QStringLiteral("a"));
    EXPECT_EQ(m_offered[1].type, QEvent::KeyRelease);
    EXPECT_EQ(m_offeredFor, QList<QWindow*>(4, &window));
    EXPECT_EQ(window.keys, QStringList({ QStringLiteral("+b"), QStringLiteral("-b") }));

    // Every other event goes its way, and the listener hears of it.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        &window, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    QWindowSystemInterface::flushWindowSystemEvents();
    EXPECT_GE(m_otherEvents, 1);
}

TEST_F(WindowSystemKeysTest, AKeptKeyIsDeliveredAsIfTypedThen)
{
    m_keys.listen();
    type(QStringLiteral("a"));
    ASSERT_EQ(m_offered.size(), 2);
    EXPECT_TRUE(window.keys.isEmpty());
    for (const WindowSystemKey& key : m_offered)
        m_keys.deliver(key, &window);
    EXPECT_EQ(window.keys, QStringList({ QStringLiteral("+a"), QStringLiteral("-a") }));
    EXPECT_EQ(m_offered.size(), 2) << "a delivered key is not offered again";
}

TEST_F(WindowSystemKeysTest, OnceListeningStopsKeysGoTheirWay)
{
    m_keys.listen();
    m_keys.stopListening();
    EXPECT_FALSE(m_keys.isListening());
    type(QStringLiteral("a"));
    EXPECT_TRUE(m_offered.isEmpty());
    EXPECT_EQ(window.keys, QStringList({ QStringLiteral("+a"), QStringLiteral("-a") }));
}

} // namespace
