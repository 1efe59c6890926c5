// The formatted-text box and its formatting bar.
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_document_bridge.h"
#include "widgets/font_combo.h"
#include "widgets/rich_text_format_bar.h"
#include "widgets/rtf_edit_ctrl.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace dravik {

QApplication& widgetsApp();

namespace {

using richtext::RichCharFormat;
using richtext::RichDocument;

// Builds 400 paragraphs of three runs each, varying alignment, bullets, effects, size, colour and
// face, so that the round trip meets many combinations.
RichDocument manyKilobytes()
{
    RichDocument doc;
    const QString faces[] = { "Arial", "Times New Roman", "Courier New" };
    for (int i = 0; i < 400; ++i) {
        // The break goes in before each paragraph except the first, so no empty paragraph is left
        // at the end; lastParagraph() below is then the new one.
        if (i > 0)
            doc.append(QStringLiteral("\r\n"), doc.paragraphs.last().endFormat);
        doc.lastParagraph().alignment = static_cast<richtext::RichAlignment>(1 + i % 3);
        doc.lastParagraph().bullet = i % 7 == 0;
        for (int r = 0; r < 3; ++r) {
            // For i = 1 and r = 2 this gives effects 3, a height of 160 + 40 * 3 = 280 twips (14
            // points), colour {1, 180, 0} and Arial. Neighbouring runs always differ, so they stay
            // separate.
            RichCharFormat f{ (i + r) % 16, 160 + 40 * ((i + r) % 5), { quint8(i % 256), quint8(r * 90), 0 },
                faces[(i + r) % 3] };
            // Braces are RTF syntax and the accented letters lie outside ASCII, so the writer has
            // to escape both.
            doc.append(QStringLiteral("Line %1 run %2 caf\u00e9 \u0141 {x}\t").arg(i).arg(r), f);
        }
    }
    doc.normalize();
    return doc;
}

TEST(RtfEditCtrl, ManyKilobytesSurviveSetAndGet)
{
    widgetsApp();
    const QString rtf = richtext::RtfWriter::write(manyKilobytes());
    ASSERT_GT(rtf.size(), 20 * 1024);
    CRtfEditCtrl edit;
    edit.SetRTF(rtf);
    EXPECT_EQ(edit.GetRTF(), rtf);
}

TEST(RtfEditCtrl, EmptyRtfEmptiesTheBoxAndPlainTextStaysPlain)
{
    widgetsApp();
    CRtfEditCtrl edit;
    edit.setPlainText(QStringLiteral("old"));
    edit.SetRTF(QString());
    EXPECT_TRUE(edit.toPlainText().isEmpty());
    // An empty box gives back an empty string, not an RTF skeleton with no text.
    EXPECT_TRUE(edit.GetRTF().isEmpty());
    // Text that is not RTF is shown as it stands, braces included.
    edit.SetRTF(QStringLiteral("not {rtf} at all"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("not {rtf} at all"));
}

TEST(RtfEditCtrl, TabIsTypedIntoTheText)
{
    widgetsApp();
    QWidget dialog;
    auto* edit = new CRtfEditCtrl(&dialog);
    // Gives Tab somewhere to move the focus to, so the test would notice if the edit let the key
    // go.
    auto* next = new QComboBox(&dialog);
    (void)next;
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\t"));
}

class FormatBar : public testing::Test {
protected:
    void SetUp() override
    {
        m_edit = new CRtfEditCtrl(&m_dialog);
        m_bar = new RichTextFormatBar(m_edit, &m_dialog);
        m_bar->prepare();
        m_dialog.show();
        m_edit->setFocus();
    }
    // Gives the format of the character before the position, as QTextCursor::charFormat() does:
    // after typing "ab", at(2) describes the "b".
    RichCharFormat at(int position) const
    {
        QTextCursor c(m_edit->document());
        c.setPosition(position);
        return richtext::richFormat(c.charFormat(), richtext::defaultFormat(*m_edit->document()));
    }
    // Sends Ctrl with the key straight to the edit; repeat marks the event as one produced by
    // holding the key down.
    void press(Qt::Key key, bool repeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(), repeat);
        QApplication::sendEvent(m_edit, &press);
    }
    void Release(Qt::Key key)
    {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(m_edit, &release);
    }
    QApplication& m_app = widgetsApp(); // before the first widget
    QWidget m_dialog;
    // The edit and the bar are children of m_dialog, which deletes them.
    CRtfEditCtrl* m_edit = nullptr;
    RichTextFormatBar* m_bar = nullptr;
};

TEST_F(FormatBar, EachStyleKeyTogglesOncePerPressWhateverTheRepeats)
{
    const struct {
        Qt::Key key;
        RichTextFormatBar::Style style;
        int effect;
    } cases[] = { { Qt::Key_B, RichTextFormatBar::kBold, richtext::kBold },
        { Qt::Key_I, RichTextFormatBar::kItalic, richtext::kItalic },
        { Qt::Key_U, RichTextFormatBar::kUnderline, richtext::kUnderline },
        { Qt::Key_S, RichTextFormatBar::kStrikeOut, richtext::kStrikeOut } };
    for (const auto& c : cases) {
        m_edit->clear();
        // One press and three repeats must toggle once. If every event toggled, the four would
        // cancel out and the style would be off below.
        press(c.key);
        press(c.key, true);
        press(c.key, true);
        press(c.key, true);
        Release(c.key);
        QTest::keyClicks(m_edit, QStringLiteral("ab"));
        EXPECT_TRUE(m_bar->styleFlag(c.style)) << c.key;
        EXPECT_TRUE(m_bar->indicator(c.style)->isEnabled());
        EXPECT_EQ(at(2).effects, c.effect) << c.key;
        // A fresh press after the release switches the style off for the text typed next and
        // leaves the next round to start with it off.
        press(c.key);
        Release(c.key);
        QTest::keyClicks(m_edit, QStringLiteral("c"));
        EXPECT_EQ(at(3).effects, 0) << c.key;
        EXPECT_FALSE(m_bar->indicator(c.style)->isEnabled());
    }
}

TEST_F(FormatBar, InBoldTextTheBoldButtonTakesBoldAway)
{
    m_edit->SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\b bold\\b0  plain\\par}"));
    QTextCursor c = m_edit->textCursor();
    // Selects "ol" of "bold". The click must clear bold there, so at(3), the "l", is plain while
    // at(1), the "b" outside the selection, stays bold.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
    EXPECT_TRUE(m_bar->styleFlag(RichTextFormatBar::kBold));
    m_bar->styleButton(RichTextFormatBar::kBold)->click();
    EXPECT_EQ(at(3).effects, 0);
    EXPECT_EQ(at(1).effects, richtext::kBold);
}

TEST_F(FormatBar, SizeColourAndAlignmentReachTheStoredText)
{
    QTest::keyClicks(m_edit, QStringLiteral("big"));
    m_edit->selectAll();
    m_bar->sizeBox()->setCurrentText(QStringLiteral("36"));
    m_bar->applySize(36);
    m_bar->applyColor(QColor(255, 0, 0));
    m_bar->alignButton(Qt::AlignHCenter)->click();
    // Reads the RTF back through the reader, so the checks cover what would be stored and not just
    // what the box displays. At 20 twips to a point, size 36 becomes 720.
    const RichDocument doc = richtext::RtfReader::read(m_edit->GetRTF());
    ASSERT_EQ(doc.paragraphs.size(), 1);
    EXPECT_EQ(doc.paragraphs[0].alignment, richtext::RichAlignment::Center);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.heightTwips, 720);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.color, (richtext::RichColor{ 255, 0, 0 }));
}

TEST_F(FormatBar, AFaceNotInstalledLeavesTheFontBoxAsItWas)
{
    // The test needs a second entry to select, so that an unchanged box can be told from one reset
    // to its first entry.
    if (m_bar->fontBox()->count() < 2)
        GTEST_SKIP() << "fewer than two scalable fonts installed";
    m_edit->SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 NoSuchFace Zq;}}\\pard\\f0 text\\par}"));
    m_bar->fontBox()->setCurrentIndex(1);
    QTextCursor c = m_edit->textCursor();
    c.setPosition(2);
    // Moving into the text makes the bar follow the font there; the face is not in the list, so
    // the box must keep its entry.
    m_edit->setTextCursor(c);
    EXPECT_EQ(m_bar->fontBox()->currentIndex(), 1);
}

TEST(FontCombo, FillingTwiceListsEachFontOnceAndNothingSelectedLeavesTheFontAlone)
{
    widgetsApp();
    CFontCombo combo;
    const int count = combo.count();
    // The constructor has already filled the list, so a second fill must replace the entries and
    // not add to them.
    combo.FillFontList();
    EXPECT_EQ(combo.count(), count);
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names.append(combo.itemText(i));
    names.removeDuplicates();
    EXPECT_EQ(names.size(), count);
    // With nothing selected the call returns -1 and must not write to the font it is given.
    combo.setCurrentIndex(-1);
    QFont untouched(QStringLiteral("Untouched"));
    EXPECT_EQ(combo.GetSelectedLogFont(&untouched), -1);
    EXPECT_EQ(untouched.family(), QStringLiteral("Untouched"));
}

} // namespace
} // namespace dravik
