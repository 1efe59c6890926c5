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

RichDocument ManyKilobytes()
{
    RichDocument doc;
    const QString faces[] = { "Arial", "Times New Roman", "Courier New" };
    for (int i = 0; i < 400; ++i) {
        if (i > 0)
            doc.append(QStringLiteral("\r\n"), doc.paragraphs.last().endFormat);
        doc.lastParagraph().alignment = static_cast<richtext::RichAlignment>(1 + i % 3);
        doc.lastParagraph().bullet = i % 7 == 0;
        for (int r = 0; r < 3; ++r) {
            RichCharFormat f{ (i + r) % 16, 160 + 40 * ((i + r) % 5), { quint8(i % 256), quint8(r * 90), 0 },
                faces[(i + r) % 3] };
            doc.append(QStringLiteral("Line %1 run %2 caf\u00e9 \u0141 {x}\t").arg(i).arg(r), f);
        }
    }
    doc.normalize();
    return doc;
}

TEST(RtfEditCtrl, ManyKilobytesSurviveSetAndGet)
{
    widgetsApp();
    const QString rtf = richtext::RtfWriter::write(ManyKilobytes());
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
    EXPECT_TRUE(edit.GetRTF().isEmpty());
    edit.SetRTF(QStringLiteral("not {rtf} at all"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("not {rtf} at all"));
}

TEST(RtfEditCtrl, TabIsTypedIntoTheText)
{
    widgetsApp();
    QWidget dialog;
    auto* edit = new CRtfEditCtrl(&dialog);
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
        edit = new CRtfEditCtrl(&dialog);
        bar = new RichTextFormatBar(edit, &dialog);
        bar->Prepare();
        dialog.show();
        edit->setFocus();
    }
    RichCharFormat At(int position) const
    {
        QTextCursor c(edit->document());
        c.setPosition(position);
        return richtext::RichFormat(c.charFormat(), richtext::DefaultFormat(*edit->document()));
    }
    void Press(Qt::Key key, bool repeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(), repeat);
        QApplication::sendEvent(edit, &press);
    }
    void Release(Qt::Key key)
    {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(edit, &release);
    }
    QApplication& app = widgetsApp(); // before the first widget
    QWidget dialog;
    CRtfEditCtrl* edit = nullptr;
    RichTextFormatBar* bar = nullptr;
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
        edit->clear();
        Press(c.key);
        Press(c.key, true);
        Press(c.key, true);
        Press(c.key, true);
        Release(c.key);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        EXPECT_TRUE(bar->styleFlag(c.style)) << c.key;
        EXPECT_TRUE(bar->indicator(c.style)->isEnabled());
        EXPECT_EQ(At(2).effects, c.effect) << c.key;
        Press(c.key);
        Release(c.key);
        QTest::keyClicks(edit, QStringLiteral("c"));
        EXPECT_EQ(At(3).effects, 0) << c.key;
        EXPECT_FALSE(bar->indicator(c.style)->isEnabled());
    }
}

TEST_F(FormatBar, InBoldTextTheBoldButtonTakesBoldAway)
{
    edit->SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\b bold\\b0  plain\\par}"));
    QTextCursor c = edit->textCursor();
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    EXPECT_TRUE(bar->styleFlag(RichTextFormatBar::kBold));
    bar->styleButton(RichTextFormatBar::kBold)->click();
    EXPECT_EQ(At(3).effects, 0);
    EXPECT_EQ(At(1).effects, richtext::kBold);
}

TEST_F(FormatBar, SizeColourAndAlignmentReachTheStoredText)
{
    QTest::keyClicks(edit, QStringLiteral("big"));
    edit->selectAll();
    bar->sizeBox()->setCurrentText(QStringLiteral("36"));
    bar->ApplySize(36);
    bar->ApplyColor(QColor(255, 0, 0));
    bar->alignButton(Qt::AlignHCenter)->click();
    const RichDocument doc = richtext::RtfReader::read(edit->GetRTF());
    ASSERT_EQ(doc.paragraphs.size(), 1);
    EXPECT_EQ(doc.paragraphs[0].alignment, richtext::RichAlignment::Center);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.heightTwips, 720);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.color, (richtext::RichColor{ 255, 0, 0 }));
}

TEST_F(FormatBar, AFaceNotInstalledLeavesTheFontBoxAsItWas)
{
    if (bar->fontBox()->count() < 2)
        GTEST_SKIP() << "fewer than two scalable fonts installed";
    edit->SetRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 NoSuchFace Zq;}}\\pard\\f0 text\\par}"));
    bar->fontBox()->setCurrentIndex(1);
    QTextCursor c = edit->textCursor();
    c.setPosition(2);
    edit->setTextCursor(c);
    EXPECT_EQ(bar->fontBox()->currentIndex(), 1);
}

TEST(FontCombo, FillingTwiceListsEachFontOnceAndNothingSelectedLeavesTheFontAlone)
{
    widgetsApp();
    CFontCombo combo;
    const int count = combo.count();
    combo.FillFontList();
    EXPECT_EQ(combo.count(), count);
    QStringList names;
    for (int i = 0; i < combo.count(); ++i)
        names.append(combo.itemText(i));
    names.removeDuplicates();
    EXPECT_EQ(names.size(), count);
    combo.setCurrentIndex(-1);
    QFont untouched(QStringLiteral("Untouched"));
    EXPECT_EQ(combo.GetSelectedLogFont(&untouched), -1);
    EXPECT_EQ(untouched.family(), QStringLiteral("Untouched"));
}

} // namespace
} // namespace dravik
