// The shared colour table and its ages, and the colour button's popup.
#include "widgets/color_button.h"
#include "widgets/color_popup.h"
#include "widgets/color_table.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace dravik {

// Defined in grid_view_test.cpp; the first call makes the QApplication, which must exist before
// any widget does.
QApplication& widgetsApp();

namespace {

constexpr Rgb kRed{ 255, 0, 0 };

TEST(ColorTable, NewColoursTakeTheOldestCellsAndKnownOnesAreFound)
{
    ColorTable table;
    struct Step {
        Rgb color;
        int cell; // 1-based, as the popup numbers them
    };
    // A new colour replaces the oldest cell: {1,2,3} goes to cell 11, then {4,5,6} to cell 10. Red
    // and the second {1,2,3} are already in the table, so their own cells are found and only ages
    // change.
    const Step steps[] = { { { 1, 2, 3 }, 11 }, { { 4, 5, 6 }, 10 }, { kRed, 14 }, { { 1, 2, 3 }, 11 } };
    for (const Step& s : steps) {
        EXPECT_EQ(table.chooseOther(s.color) + 1, s.cell);
        EXPECT_EQ(table.cell(s.cell - 1), s.color);
        EXPECT_EQ(table.age(s.cell - 1), 1);
    }
    // Red was already in the table: nothing was replaced but the two new colours.
    EXPECT_EQ(table.cell(13), kRed);
    EXPECT_EQ(table.cell(8), (Rgb{ 192, 220, 192 }));
    QList<int> ages;
    for (int i = 0; i < ColorTable::kCells; ++i)
        ages.append(table.age(i));
    // The ages must be exactly 1 to kCells, with no gap and no tie, or the oldest cell would be
    // ambiguous.
    std::sort(ages.begin(), ages.end());
    for (int i = 0; i < ColorTable::kCells; ++i)
        EXPECT_EQ(ages[i], i + 1);
}

// Choosing a cell sets its age to 1 and adds one only to the cells that were younger. Cell 19 goes
// from 2 to 1 and cell 0 from 1 to 2, while cells 1 and 10 keep 3 and 20.
TEST(ColorTable, ChoosingTheSecondYoungestAgesOnlyTheYoungest)
{
    ColorTable table;
    table.choose(19); // age 2
    EXPECT_EQ(table.age(19), 1);
    EXPECT_EQ(table.age(0), 2);
    EXPECT_EQ(table.age(10), 20);
    EXPECT_EQ(table.age(1), 3);
}

TEST(ColorButton, ACellChosenInThePopupBecomesTheButtonsColour)
{
    widgetsApp();
    // The table is shared, so an earlier test's picks would otherwise show in the ages.
    colorTable().reset();
    CColorButton button;
    button.show();
    int picked = 0;
    QObject::connect(&button, &CColorButton::picked, [&] { ++picked; });
    // Queued before the click because click() does not return until the popup has closed; the
    // timer fires in the popup's event loop and picks the cell from inside.
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<CColorPopup*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        popup->cellButton(13)->click();
    });
    button.click();
    EXPECT_EQ(button.color(), QColor(255, 0, 0));
    EXPECT_EQ(colorTable().age(13), 1);
    EXPECT_EQ(picked, 1);
}

TEST(ColorButton, OtherCancelledKeepsColourAndAges)
{
    widgetsApp();
    colorTable().reset();
    CColorButton button;
    button.setColor(Qt::green);
    button.show();
    // Replaces the colour dialog; the empty optional means the user cancelled.
    CColorPopup::setAskColor([](QWidget*, const QColor&) { return std::optional<QColor>(); });
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<CColorPopup*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        popup->otherButton()->click();
        EXPECT_TRUE(popup->isVisible());
        popup->reject(); // a click outside
    });
    button.click();
    // Puts the default back, since the setting is static and the next test needs the real dialog.
    CColorPopup::setAskColor({});
    EXPECT_EQ(button.color(), QColor(Qt::green));
    EXPECT_EQ(colorTable().age(10), 20);
}

// Through the system's colour dialog itself: cancelling it brings the popup back, still open.
TEST(ColorButton, OtherCancelledInTheColourDialogLeavesThePopupOpen)
{
    widgetsApp();
    colorTable().reset();
    CColorButton button;
    button.setColor(Qt::green);
    button.show();
    bool dialogShown = false;
    bool popupBack = false;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<CColorPopup*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // Queued before the click that blocks, so it fires inside the colour dialog's loop. The
        // timer after it is queued once the dialog is rejected and finds the popup active again.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            dialogShown = dialog != nullptr;
            if (dialog)
                dialog->reject();
            QTimer::singleShot(0, [&] {
                auto* again = qobject_cast<CColorPopup*>(QApplication::activePopupWidget());
                popupBack = again && again->isVisible();
                if (again)
                    again->reject(); // a click outside
            });
        });
        popup->otherButton()->click();
    });
    button.click();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(popupBack);
    EXPECT_EQ(button.color(), QColor(Qt::green));
    EXPECT_EQ(colorTable().age(10), 20);
}

} // namespace
} // namespace dravik
