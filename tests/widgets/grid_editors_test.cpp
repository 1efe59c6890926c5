/*
 * Drives the grid's text, combo and date editors, first alone and then opened by their delegates
 * inside a view. The combo and date editors raise m_bChanged for a user's change but not for a
 * value the grid loads, and a commit carries the edited value into the model. Closed editors are
 * deleted by a deferred event, so a test has to send those events itself before it checks that an
 * editor is gone.
 */
#include "widgets/grid_date_delegate.h"
#include "widgets/grid_editor_delegates.h"
#include "widgets/grid_editors.h"
#include "widgets/grid_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace dravik {

QApplication& widgetsApp();

namespace {

TEST(GridTextEdit, EscEmptiesAndHidesSoNothingIsCopiedBack)
{
    widgetsApp();
    QWidget grid;
    CGridTextEdit edit(&grid);
    // The parent has to be shown, or isVisible() would be false whether or not Esc hid the edit.
    grid.show();
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.isVisible());
}

TEST(GridTextEdit, RefusesBlanksWhenAskedAndLettersJoinUp)
{
    widgetsApp();
    CGridTextEdit edit;
    // The flag acts on keys as they are typed: "R 7" loses its blank and becomes "R7", and after
    // the flag is set again " x" is appended whole.
    edit.m_bAllowSpaces = false;
    QTest::keyClicks(&edit, QStringLiteral("R 7"));
    EXPECT_EQ(edit.text(), QStringLiteral("R7"));
    edit.m_bAllowSpaces = true;
    QTest::keyClicks(&edit, QStringLiteral(" x"));
    EXPECT_EQ(edit.text(), QStringLiteral("R7 x"));
}

TEST(GridComboEdit, OnlyAnotherEntryCountsAsAChange)
{
    widgetsApp();
    CGridComboEdit combo;
    combo.addItems({ QStringLiteral("ann"), QStringLiteral("bob") });
    combo.showIndex(0);
    EXPECT_FALSE(combo.m_bChanged); // filled by the grid
    emit combo.activated(0); // the list opened and closed on the same entry
    EXPECT_FALSE(combo.m_bChanged);
    emit combo.activated(1);
    EXPECT_TRUE(combo.m_bChanged);
}

TEST(GridDateEdit, KeepsToItsRangeAndTellsTheUsersChange)
{
    widgetsApp();
    CGridDateEdit edit;
    EXPECT_EQ(edit.minimumDate(), QDate(1980, 1, 1));
    EXPECT_EQ(edit.maximumDate(), QDate(2030, 12, 31));
    // A date typed past the range stops at its end.
    edit.setDate(QDate(2031, 1, 1));
    EXPECT_EQ(edit.date(), QDate(2030, 12, 31));
    // Cleared by hand so that the checks below show what showDate() does to the flag.
    edit.m_bChanged = false;
    // A date the server already holds outside it is shown as it is, and left unchanged.
    edit.showDate(QDate(2036, 9, 25));
    EXPECT_EQ(edit.date(), QDate(2036, 9, 25));
    EXPECT_FALSE(edit.m_bChanged);
    edit.showDate(QDate(1975, 2, 3));
    EXPECT_EQ(edit.date(), QDate(1975, 2, 3));
    EXPECT_FALSE(edit.m_bChanged);
    // A date edit cannot hold a date outside its range, so showDate() has to widen the range for
    // 2036 and 1975. Showing a date inside 1980 to 2030 must bring the normal limits back, or the
    // user could go on to enter dates beyond them.
    edit.showDate(QDate(2026, 3, 9));
    EXPECT_EQ(edit.maximumDate(), QDate(2030, 12, 31));
    EXPECT_EQ(edit.minimumDate(), QDate(1980, 1, 1));
    EXPECT_FALSE(edit.m_bChanged);
    edit.setDate(QDate(2026, 3, 10));
    EXPECT_TRUE(edit.m_bChanged);

    // A double click on the date's text, sent to the widget under the pointer as a user's lands.
    edit.resize(160, 24);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy doubleClicked(&edit, &CGridDateEdit::doubleClicked);
    const QPoint onText(20, edit.height() / 2);
    // QTest delivers the event straight to the widget it is given, so the child that covers the
    // text is looked up first and the point is mapped into its coordinates.
    QWidget* under = edit.childAt(onText);
    ASSERT_NE(under, nullptr);
    QTest::mouseDClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&edit, onText));
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0), 1);
}

// An edit open when the grid scrolls is written back, never dropped.
TEST(GridView, ScrollingCommitsTheOpenEdit)
{
    widgetsApp();
    QStandardItemModel model(200, 1);
    for (int row = 0; row < 200; ++row)
        model.setData(model.index(row, 0), QDate(2026, 3, 9));
    CGridView grid;
    grid.setModel(&model);
    // The view does not own its delegate; the parent passed here is what deletes it.
    grid.setItemDelegateForColumn(0, new CGridDateDelegate(&grid));
    grid.resize(300, 200);
    grid.show();
    grid.edit(model.index(0, 0));
    auto* editor = grid.viewport()->findChild<CGridDateEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setDate(QDate(2026, 4, 1));

    // The model is checked right after the scroll with no events processed in between, so the
    // commit has to happen during the scroll itself.
    grid.verticalScrollBar()->setValue(50);
    EXPECT_EQ(model.index(0, 0).data().toDate(), QDate(2026, 4, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.viewport()->findChild<CGridDateEdit*>(), nullptr); // closed
}

TEST(GridDateDelegate, ASummarysEditorOpensDisabledAndWritesNothing)
{
    widgetsApp();
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QDate(2026, 3, 9));
    model.setData(model.index(0, 0), true, CGridDateDelegate::kDateLockedRole);
    CGridDateDelegate delegate;
    QWidget parent;
    QWidget* editor = delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0));
    EXPECT_FALSE(editor->isEnabled());
    // Raised by hand so that an unchanged editor cannot be the reason nothing is written; only the
    // lock is left to stop it.
    static_cast<CGridDateEdit*>(editor)->m_bChanged = true;
    delegate.setModelData(editor, &model, model.index(0, 0));
    EXPECT_EQ(model.index(0, 0).data().toDate(), QDate(2026, 3, 9));
}

// A grid editing its text column through the text editor: what each key does to the cell.
struct TextKeysCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool allowSpaces;
    QString typed;
    Qt::Key last;
    // What the model holds once the last key is handled; the cell starts as "old".
    QString cell;
    bool editorOpen;
};

class GridTextDelegateKeys : public testing::TestWithParam<TextKeysCase> { };

TEST_P(GridTextDelegateKeys, TheCellTakesWhatTheEditorGivesBack)
{
    const TextKeysCase& c = GetParam();
    widgetsApp();
    QStandardItemModel model(3, 1);
    model.setData(model.index(1, 0), QStringLiteral("old"));
    QTableView grid;
    grid.setModel(&model);
    grid.setItemDelegateForColumn(0, new CGridTextDelegate(&grid, c.allowSpaces));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(model.index(1, 0));
    grid.edit(model.index(1, 0));
    auto* editor = grid.viewport()->findChild<CGridTextEdit*>();
    ASSERT_NE(editor, nullptr);
    // With everything selected the typed text replaces "old" instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, c.typed);
    QTest::keyClick(editor, c.last);
    // Lets a queued commit or close run. processEvents() does not deliver deferred deletes, so
    // these are sent separately afterwards.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(model.index(1, 0).data().toString(), c.cell);
    EXPECT_EQ(grid.viewport()->findChild<CGridTextEdit*>() != nullptr, c.editorOpen);
}

// Return commits the text as typed, Esc leaves "old" in the cell, and keypad Enter commits "12 5"
// as "125" because blanks are refused.
INSTANTIATE_TEST_SUITE_P(Keys, GridTextDelegateKeys,
    testing::Values(TextKeysCase{ "EnterCommits", true, QStringLiteral("Lathe 2"), Qt::Key_Return,
                        QStringLiteral("Lathe 2"), false },
        TextKeysCase{ "EscWritesNothing", true, QStringLiteral("Lathe"), Qt::Key_Escape, QStringLiteral("old"), false },
        TextKeysCase{ "BlanksRefused", false, QStringLiteral("12 5"), Qt::Key_Enter, QStringLiteral("125"), false }),
    [](const testing::TestParamInfo<TextKeysCase>& info) { return std::string(info.param.name); });

TEST(GridTextDelegate, ADoubleClickInTheEditorNamesItsCell)
{
    widgetsApp();
    QStandardItemModel model(2, 1);
    QTableView grid;
    grid.setModel(&model);
    auto* delegate = new CGridTextDelegate(&grid);
    grid.setItemDelegate(delegate);
    grid.show();
    QSignalSpy asked(delegate, &CGridTextDelegate::editorDoubleClicked);
    // Row 1 is used so that a signal naming the first cell by default would fail the check.
    grid.edit(model.index(1, 0));
    auto* editor = grid.viewport()->findChild<CGridTextEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::mouseDClick(editor, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first().value<QModelIndex>(), model.index(1, 0));
}

TEST(GridComboDelegate, OnlyAnotherPickReachesTheCell)
{
    widgetsApp();
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("Lathe"));
    model.setData(model.index(0, 0), QStringList{ "Drill", "Lathe", "Saw" }, CGridComboDelegate::kChoicesRole);
    int writes = 0;
    // Connected after the cell is filled, so only the editor's writes are counted.
    QObject::connect(&model, &QStandardItemModel::dataChanged, [&writes] { ++writes; });
    QTableView grid;
    grid.setModel(&model);
    grid.setItemDelegate(new CGridComboDelegate(&grid));
    grid.show();
    // "Lathe" is the entry already shown, so the first round writes nothing and the second opens
    // on "Lathe" again; only "Saw" reaches the cell.
    for (const char* pick : { "Lathe", "Saw" }) {
        grid.edit(model.index(0, 0));
        auto* combo = grid.viewport()->findChild<CGridComboEdit*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Lathe"));
        const int index = combo->findText(QString::fromLatin1(pick));
        // A user's pick moves the current index before activated() is emitted, and setting the
        // index from code does not emit it, so both are done here. The change must therefore be
        // judged against the entry first shown, not the current one.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Saw"));
    EXPECT_EQ(writes, 1) << "the pick of the entry shown wrote nothing";
}

} // namespace
} // namespace dravik
