// The mail HTML of an editor's document, both ways, as the mail editor will use it.
#include "richtext/text_document_bridge.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace dravik::richtext {
namespace {

// QGuiApplication holds on to argc and argv for its whole life, so both are static, not locals
// that end with the call. The first call builds the one application and later calls return it; a
// test calls this before it touches fonts or documents.
QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "richtext_tests";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

TEST(DocumentHtml, TypedMarkupAndFormatsSurviveTheMailHtml)
{
    app();
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("<b> & "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // This format sets only the weight. Face and size still come from the default font, so one
    // FONT tag spans both runs.
    cursor.insertText(QStringLiteral("bold"), bold);
    const QString html = getHtml(doc);
    EXPECT_EQ(html,
        QStringLiteral("<FONT SIZE = \"2\"  FACE = \"Arial\" COLOR = \"#000000\"><DIV ALIGN=LEFT>&lt;b&gt; &amp; "
                       "<B>bold</B></FONT></DIV>"));

    QTextDocument back;
    back.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    setHtml(back, html);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("<b> & bold"));
    EXPECT_EQ(getHtml(back), html);

    // An empty text replaces nothing, so what the earlier setHtml put there must still stand.
    setHtml(back, u"");
    EXPECT_EQ(back.toPlainText(), QStringLiteral("<b> & bold"));
}

} // namespace
} // namespace dravik::richtext
