/*
 * Drives the mail customizing dialog through its widgets and handlers against a demo project, and
 * checks the enabled controls, menus, character formats, prompts and stored text. A typical test
 * builds a dialog, picks a row with choose(), edits the subject or body and then calls the handler
 * in question. Prompts go to m_answers, which both supplies the answers and keeps the texts. That
 * record grows through a whole test unless it is cleared, so the expected lists include messages
 * that merely choosing a row brings up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "core/text/code_page_check.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "mail/macro_list_dlg.h"
#include "mail/mail_customize_dlg.h"
#include "tests/mail/mail_test_app.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "widgets/rich_text_format_bar.h"
#include "widgets/rtf_edit_ctrl.h"

namespace dravik::mail {
namespace {

// Rows of the type combo box, counted from zero. The row decides more than the caption: the tests
// below expect row 0 to be kept on the server under type 'a' and row 2 to be exported with the
// extension .mt3.
constexpr int kNewUser = 0;
constexpr int kOwnerAssigned = 1;
constexpr int kStatusChanged = 2;

// Gives the format of the character before the position, as QTextCursor::charFormat() does, so
// position 1 stands for the first character of the text. The cast is needed because a cursor takes
// a non-const document; nothing is changed through it.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
    return cursor.charFormat();
}

// The menu's enabled entries by text; a submenu's entries follow its title.
QStringList enabledEntries(const QMenu& menu)
{
    QStringList entries;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            continue;
        // A submenu is replaced by its enabled entries at the place where it stands. Its own title
        // is not added and its own enabled state is not looked at, so a submenu without enabled
        // entries adds nothing.
        if (a->menu())
            entries << enabledEntries(*a->menu());
        else if (a->isEnabled())
            entries << a->text();
    }
    return entries;
}

// Googletest builds a new instance for every test, so the temporary folder and the prompt record
// start empty each time.
class MailCustomizeDlgTest : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        mailtest::app();
        logInToDemo(Session::kProjectManager);
        // Paths are made by plain joining, so the slash must be there: without it the next line
        // would create a folder beside the temporary one instead of inside it.
        session().appDir = QString::fromStdString(m_appDir.path().string()) + QLatin1Char('/');
        // A fatal failure here keeps the test body from running, so no test goes on without the
        // templates folder.
        ASSERT_TRUE(QDir().mkpath(session().appDir + QStringLiteral("templates")));
    }

    // Moves the box to the row and then calls the handler directly with the same row. The expected
    // prompt lists hold one message per choice, so they would also show it if changing the index
    // loaded the template a second time.
    static void choose(CMailCustomizeDlg& dlg, int row)
    {
        dlg.typeBox()->setCurrentIndex(row);
        dlg.onSelchangeType(row);
    }

    testsupport::TempDir m_appDir;
    testsupport::ScriptedPrompt m_answers;
    // Must stay below m_answers: it is built from it, and members are destroyed in reverse order,
    // so the scope ends while the script still exists.
    PromptScope m_scope{ m_answers };
};

// Starts with nothing chosen and everything disabled, then walks through a mail type, the
// signature and the separator. The separator must come last, because the text check after the loop
// looks at what that choice left behind.
TEST_F(MailCustomizeDlgTest, TheChosenRowDecidesWhatCanBeEdited)
{
    struct Case {
        int row;
        // The index the box shows after the choice. The separator cannot stay selected, so the box
        // falls back to -1 there.
        int selected;
        bool subject;
        bool editor;
        bool macros;
    };
    const Case cases[] = {
        { kStatusChanged, kStatusChanged, true, true, true },
        { kSignatureRow, kSignatureRow, false, true, false },
        { kSeparatorRow, -1, false, false, false },
    };
    CMailCustomizeDlg dlg(dravik::session());
    EXPECT_EQ(dlg.typeBox()->currentIndex(), -1);
    EXPECT_FALSE(dlg.editor()->isEnabled());
    EXPECT_FALSE(dlg.subjectEdit()->isEnabled());
    EXPECT_FALSE(dlg.macroButton()->isEnabled());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        // Put in anew before each choice, so that a choice which clears the text can be told from
        // one which keeps it.
        dlg.editor()->setPlainText(QStringLiteral("old text"));
        dlg.subjectEdit()->setText(QStringLiteral("old subject"));
        choose(dlg, k.row);
        EXPECT_EQ(dlg.typeBox()->currentIndex(), k.selected);
        EXPECT_EQ(dlg.subjectEdit()->isEnabled(), k.subject);
        EXPECT_EQ(dlg.editor()->isEnabled(), k.editor);
        EXPECT_EQ(dlg.editor()->isReadOnly(), !k.editor);
        EXPECT_EQ(dlg.macroButton()->isEnabled(), k.macros);
    }
    EXPECT_EQ(dlg.editor()->toPlainText(), QStringLiteral("old text")) << "the separator keeps the text";
    // Three choices but two messages: the separator is turned down without a prompt.
    EXPECT_EQ(m_answers.texts(),
        (QStringList{ "There is currently no template set for this type of mails",
            "There is currently no signature text set for this project" }));
}

// Compares the whole list of enabled entries in order, so an extra, missing or moved macro fails
// as well. Texts must match exactly, down to the blank at the end of "Select All ".
TEST_F(MailCustomizeDlgTest, TheContextMenuOffersTheTypesMacros)
{
    const QStringList always{ "Cut", "Copy", "Paste", "Select All ", "Export As Template" };
    struct Case {
        int row;
        QStringList macros;
    };
    const Case cases[] = {
        { -1, {} },
        { kNewUser,
            { "Project Name ( $1 )", "Quorvex Server Name ( $H )", "Senders User ID ( $C )",
                "Task Owner Name / Recepient ( $5 )", "Recepients Password ( $E )" } },
        { kStatusChanged,
            { "Project Name ( $1 )", "Quorvex Server Name ( $H )", "Senders User ID ( $C )", "Task ID ( $3 )",
                "Task Name ( $B )", "Task Start Date ( $F )", "Task End Date ( $G )", "Task Added by ( $4 )",
                "Task Owner Name / Recepient ( $5 )", "Old Task Status ( $8 )", "Current Task Status ( $7 )" } },
        { kSignatureRow, {} },
    };
    CMailCustomizeDlg dlg(dravik::session());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        if (k.row >= 0)
            choose(dlg, k.row);
        const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
        QStringList expected = always;
        // Inserts before the last entry, which keeps the macros in order and the export entry at
        // the end. With five fixed entries the first macro lands at index 4 and the second at
        // index 5, after the first.
        for (const QString& m : k.macros)
            expected.insert(expected.size() - 1, m);
        EXPECT_EQ(enabledEntries(*menu), expected);
    }
}

TEST_F(MailCustomizeDlgTest, AMacroReplacesTheSelectedWord)
{
    CMailCustomizeDlg dlg(dravik::session());
    choose(dlg, kOwnerAssigned);
    dlg.editor()->setPlainText(QStringLiteral("Hello project!"));
    QTextCursor cursor = dlg.editor()->textCursor();
    // Selects positions 6 to 13, the seven letters of "project", and leaves the "!" outside, so
    // the text after the selection must survive.
    cursor.setPosition(6);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    dlg.editor()->setTextCursor(cursor);
    const std::unique_ptr<QMenu> menu = dlg.createContextMenu();
    for (QAction* a : menu->actions())
        if (a->menu())
            for (QAction* m : a->menu()->actions())
                if (m->data().toInt() == 32928)
                    m->trigger();
    EXPECT_EQ(dlg.editor()->toPlainText(), QStringLiteral("Hello $1!"));
}

// Holding a key must count as one toggle. The loop leaves every style switched on, so the
// character inserted at the end carries all four.
TEST_F(MailCustomizeDlgTest, CtrlKeysToggleOncePerPress)
{
    CMailCustomizeDlg dlg(dravik::session());
    choose(dlg, kNewUser);
    const std::pair<Qt::Key, RichTextFormatBar::Style> keys[]
        = { { Qt::Key_B, RichTextFormatBar::kBold }, { Qt::Key_I, RichTextFormatBar::kItalic },
              { Qt::Key_U, RichTextFormatBar::kUnderline }, { Qt::Key_S, RichTextFormatBar::kStrikeOut } };
    for (const auto& [key, style] : keys) {
        SCOPED_TRACE(int(key));
        // One press held down: the first press, then the repeats the keyboard sends, then the release.
        for (bool repeat : { false, true, true, true }) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(), repeat);
            QApplication::sendEvent(dlg.editor(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QApplication::sendEvent(dlg.editor(), &release);
        EXPECT_TRUE(dlg.formatBar()->styleFlag(style));
        EXPECT_TRUE(dlg.formatBar()->indicator(style)->isEnabled());
    }
    dlg.editor()->insertPlainText(QStringLiteral("x"));
    const QTextCharFormat f = formatAt(*dlg.editor()->document(), 1);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_TRUE(f.fontStrikeOut());
}

// Sends one template through the whole path: edited in a dialog, read straight from the server,
// then loaded into a second dialog. The inner block ends the first dialog, so the second can get
// the text from nowhere but the server.
TEST_F(MailCustomizeDlgTest, BoldRedElevenPointTemplateRoundTripsThroughTheServer)
{
    {
        CMailCustomizeDlg dlg(dravik::session());
        choose(dlg, kNewUser);
        dlg.subjectEdit()->setText(QStringLiteral("  Welcome to $1"));
        dlg.editor()->insertPlainText(QStringLiteral("Hi "));
        // With no selection these calls set the format for what is inserted next, so they must
        // come after "Hi " and before the macro.
        dlg.formatBar()->toggleStyle(RichTextFormatBar::kBold);
        dlg.formatBar()->applyColor(Qt::red);
        dlg.formatBar()->applySize(11);
        dlg.insertMacro(QStringLiteral("$5"));
        dlg.onSetMailTemplate();
    }
    QString stored;
    int status = 0;
    ASSERT_TRUE(CServerCall().GetMailTemplate(QLatin1Char('a'), stored, status));
    // The first line holds the subject behind "$$ ", without its leading blanks; the body follows
    // after the line feed. The default 10 points are written as size 2 but 11 points as 11, and
    // the reopened dialog must read both back.
    EXPECT_EQ(stored,
        QStringLiteral("$$ Welcome to $1\n<FONT SIZE = \"2\"  FACE = \"Arial\" COLOR = \"#000000\"><DIV ALIGN=LEFT>Hi "
                       "<B></FONT><FONT SIZE = \"11\" FACE = \"Arial\" COLOR = \"#ff0000\">$5</B></FONT></DIV>"));

    CMailCustomizeDlg reopened(dravik::session());
    choose(reopened, kNewUser);
    EXPECT_EQ(reopened.subjectEdit()->text(), QStringLiteral("Welcome to $1"));
    const QTextDocument& doc = *reopened.editor()->document();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Hi $5"));
    const QTextCharFormat plain = formatAt(doc, 1);
    EXPECT_NE(plain.fontWeight(), QFont::Bold);
    EXPECT_EQ(plain.fontPointSize(), 10);
    // Position 5 is the end of "Hi $5", so this reads the last character of the macro.
    const QTextCharFormat macro = formatAt(doc, 5);
    EXPECT_EQ(macro.fontWeight(), QFont::Bold);
    EXPECT_EQ(macro.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(macro.fontPointSize(), 11);
    // Opening the second dialog adds no message, because by then a template is set.
    EXPECT_EQ(m_answers.texts(),
        (QStringList{ "There is currently no template set for this type of mails", "The mail template has been set" }));
}

TEST_F(MailCustomizeDlgTest, AnExportedTemplateIsListedAndLoadsWithItsFormats)
{
    CMailCustomizeDlg dlg(dravik::session());
    choose(dlg, kStatusChanged);
    dlg.subjectEdit()->setText(QStringLiteral("Status"));
    dlg.formatBar()->toggleStyle(RichTextFormatBar::kItalic);
    dlg.editor()->insertPlainText(QStringLiteral("Now $7"));
    QString proposed, filter;
    // Takes the place of the file dialog: it records what was offered and accepts the proposed
    // path unchanged.
    dlg.setExportFileChooser([&](const QString& p, const QString& f) {
        proposed = p;
        filter = f;
        return p;
    });
    dlg.onExportAsTemplate();
    const QString templates = session().appDir + QStringLiteral("templates/");
    EXPECT_EQ(proposed, templates + QStringLiteral("mail.mt3"));
    EXPECT_EQ(filter, QStringLiteral("Tembrel Mail Templates (*.mt3)"));
    EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList{ "mail.mt3" });

    CMailCustomizeDlg other(dravik::session());
    choose(other, kStatusChanged);
    // Fills the box from the templates folder, so it has to run before a template can be picked by
    // index.
    ASSERT_TRUE(other.onTemplateListOpening());
    ASSERT_EQ(other.templateBox()->count(), 1);
    EXPECT_EQ(other.templateBox()->itemText(0), QStringLiteral("mail"));
    other.onSelchangeTemplate(0);
    EXPECT_EQ(other.subjectEdit()->text(), QStringLiteral("Status"));
    EXPECT_EQ(other.editor()->toPlainText(), QStringLiteral("Now $7"));
    EXPECT_TRUE(formatAt(*other.editor()->document(), 2).fontItalic());
}

// The open list follows the chosen type: $3 is missing for a new user and present for a status
// change. A type without macros closes the list, leaving a null pointer and the button caption for
// the closed state.
TEST_F(MailCustomizeDlgTest, TheMacroListFollowsTheType)
{
    CMailCustomizeDlg dlg(dravik::session());
    choose(dlg, kNewUser);
    dlg.onMacroButton();
    ASSERT_NE(dlg.macroList(), nullptr);
    EXPECT_EQ(dlg.macroButton()->text(), QStringLiteral("Macro <<"));
    EXPECT_TRUE(dlg.macroList()->list()->isReadOnly());
    EXPECT_FALSE(dlg.macroList()->list()->toPlainText().contains(QStringLiteral("$3")));
    choose(dlg, kStatusChanged);
    EXPECT_TRUE(dlg.macroList()->list()->toPlainText().contains(QStringLiteral("$3")));
    choose(dlg, kSignatureRow);
    EXPECT_EQ(dlg.macroList(), nullptr);
    EXPECT_EQ(dlg.macroButton()->text(), QStringLiteral("Macro >>"));
    dlg.onMacroButton();
    EXPECT_EQ(dlg.macroList(), nullptr) << "the signature has no macros";
}

} // namespace
// After Yes to losing characters, the dialog shows the template as the server keeps it, so setting
// it again asks nothing; the signature the same.
TEST_F(MailCustomizeDlgTest, AfterYesTheStoredFormIsShownAndTheNextSetAsksNothing)
{
    for (const int row : { kNewUser, kSignatureRow }) {
        SCOPED_TRACE(row);
        m_answers.clear();
        CMailCustomizeDlg dlg(dravik::session());
        choose(dlg, row);
        // Drops the message that choosing the row brought up, so that the count below covers the
        // set call alone.
        m_answers.clear();
        if (row != kSignatureRow)
            dlg.subjectEdit()->setText(QStringLiteral("Welcome \u20b9 team"));
        dlg.editor()->insertPlainText(QStringLiteral("Budget \u20b9500 agreed"));
        m_answers.answer(PromptAnswer::Yes);
        dlg.onSetMailTemplate();
        // One question covers the subject and the body together; the second message is the
        // confirmation.
        ASSERT_EQ(m_answers.messages().size(), 2u) << m_answers.texts().join('|').toStdString();
        EXPECT_EQ(m_answers.messages().front().caption, CodePageCheck::kCaption);
        if (row != kSignatureRow)
            EXPECT_EQ(dlg.subjectEdit()->text(), QStringLiteral("Welcome ? team"));
        EXPECT_EQ(dlg.editor()->document()->toPlainText(), QStringLiteral("Budget ?500 agreed"));

        m_answers.clear();
        // The fields now hold "?" where the rupee sign was, so nothing is left to ask about and
        // the confirmation stands alone.
        dlg.onSetMailTemplate();
        EXPECT_EQ(m_answers.texts(),
            QStringList{ row == kSignatureRow ? QStringLiteral("The signature has been set")
                                              : QStringLiteral("The mail template has been set") });
    }
}

} // namespace dravik::mail
