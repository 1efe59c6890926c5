// Texts and pictures of menus and windows as the whole program shows them, one table of what each
// should read: a menu whose commands the menu bar shares keeps its own words, a hidden control stays
// hidden, a legend carries its picture, a caption over several columns is drawn as one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>
#include <ostream>

#include "core/model/task_list.h"
#include "core/session.h"
#include "mail/mail_customize_dlg.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_pictures.h"
#include "plan/proj_mgmt_view.h"
#include "plan/task_prop_sheet.h"
#include "risks/risk_log_dlg.h"
#include "settings/download_server_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/maker_contact.h"
#include "tasklist/task_list_view.h"
#include "tests/app/program_fixture.h"
#include "tests/support/fake_desktop.h"
#include "widgets/link_label.h"
#include "widgets/grid_view.h"

namespace {

namespace cmd = dravik::cmd;

QStringList menuTexts(const QList<QAction*>& actions)
{
    // A separator is kept as "-" so that a group that moves or vanishes fails the comparison.
    // Texts are taken raw, with their mnemonics and trailing spaces: "Outdent " and "Outdent"
    // count as different.
    QStringList texts;
    for (QAction* a : actions)
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The items of the popup menu that shows while act runs.
QStringList popupTexts(const std::function<void()>& act)
{
    QStringList texts;
    // The timer has to be set before act runs. A popup menu shown modally holds the caller in its
    // own event loop, and this lambda fires inside that loop, where the menu can be read. The
    // lambda writes to a local of this function, so act must be something that opens its menu
    // before it returns.
    QTimer::singleShot(0, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            texts = menuTexts(menu->actions());
            // Closing the menu ends its loop and lets act return; left open, the test would hang
            // here.
            menu->close();
        }
    });
    act();
    return texts;
}

dravik::CProjMgmtView* planView(apptest::Program& program)
{
    program.choose(cmd::kViewPlanTasks);
    apptest::Program::settle();
    // Null when the window did not open. Callers check for it and return a message as their
    // result, so the failure reads as words and not as a crash.
    return program.frame().findChild<dravik::CProjMgmtView*>();
}

bool samePicture(const QVariant& shown, const QPixmap& picture)
{
    const QPixmap pixmap = shown.value<QPixmap>();
    // The null check comes first so that a missing picture never passes as equal to another
    // missing one. Pixmaps have no comparison of their own, hence the images.
    return !pixmap.isNull() && pixmap.toImage() == picture.toImage();
}

// Whether the header draws a divider where section `right` begins: the pixels of the last column of
// the section before it differ from those a few pixels further left, which its background repeats.
bool dividerBefore(QHeaderView& header, int right)
{
    const QImage image = header.grab().toImage();
    // A section's position is its left edge, so one less is the last pixel column of the section
    // before it. If section 3 begins at 120, column 119 is compared with column 113. The section
    // asked about must have one before it, more than six pixels wide.
    const int x = header.sectionViewportPosition(right) - 1;
    // The two rows at the top and the two at the bottom are left out, since the header's own edges
    // run there. One differing row in between is enough.
    for (int y = 2; y < image.height() - 2; ++y)
        if (image.pixel(x, y) != image.pixel(x - 6, y))
            return true;
    return false;
}

// Where a cell draws its picture: the box of the pixels that differ from the cell's background,
// named by the side of the cell it lies in and whether it is centred vertically.
QString picturePlace(QTableWidget& grid, int row, int column)
{
    // The viewport is grabbed and not the whole grid, because visualRect() answers in viewport
    // coordinates.
    const QImage image = grid.viewport()->grab().toImage();
    // One pixel is taken off each side so that grid lines are not mistaken for part of the
    // picture.
    const QRect cell = grid.visualRect(grid.model()->index(row, column)).adjusted(1, 1, -1, -1);
    // The corner pixel stands for the whole background, so the picture must not reach into that
    // corner. Text in the cell would widen the box just as a picture does.
    const QRgb background = image.pixel(cell.topLeft());
    QRect picture;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixel(x, y) != background)
                picture |= QRect(x, y, 1, 1);
    if (picture.isEmpty())
        return QStringLiteral("nowhere");
    // A side is named only when the whole box lies beyond the centre. In a cell from 0 to 99 the
    // centre is 49: a box from 80 to 95 is "right", one from 40 to 60 is "middle".
    const QString side = picture.left() > cell.center().x() ? QStringLiteral("right")
        : picture.right() < cell.center().x()               ? QStringLiteral("left")
                                                            : QStringLiteral("middle");
    // QRect::center() rounds to whole pixels, so a picture centred in a cell can still be one
    // pixel out.
    const bool centred = qAbs(picture.center().y() - cell.center().y()) <= 1;
    return side + (centred ? QStringLiteral(" centre") : QStringLiteral(" off centre"));
}

// Which of the named colours the widget's pixels are drawn in, as "name" items.
QStringList coloursDrawn(QWidget& widget, const QList<std::pair<QString, QColor>>& named)
{
    const QImage image = widget.grab().toImage();
    QStringList drawn;
    for (const auto& [name, colour] : named) {
        bool found = false;
        // The search ends at the first match. Only the exact colour counts: the blended pixels at
        // the edges of smoothed letters match nothing, so a text needs at least one pixel in its
        // full colour.
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x)
                found = image.pixelColor(x, y).rgb() == colour.rgb();
        if (found)
            drawn << name;
    }
    return drawn;
}

// One row of the table. The function brings the window up in a running program and returns what it
// shows; the list beside it is compared whole and in order, so an extra item fails as surely as a
// missing one.
struct Drawn {
    const char* what;
    std::function<QStringList(apptest::Program&)> shown;
    QStringList documented;
};

// GoogleTest finds this by its name and signature and prints the row's name in place of the
// struct's bytes.
void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << d.what;
}

const Drawn kDrawn[] = {
    { "PlanGridMenu",
        [](apptest::Program& program) {
            dravik::CProjMgmtView* view = planView(program);
            if (!view)
                return QStringList{ "no plan window" };
            dravik::CGridView* grid = view->grid();
            // The point is in viewport coordinates because the event goes to the viewport, which
            // is where an item view receives its mouse and context menu events.
            const QPoint at = grid->visualRect(view->model()->index(0, dravik::CPlanGridModel::kName)).center();
            return popupTexts([&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
                QApplication::sendEvent(grid->viewport(), &event);
            });
        },
        { "Indent", "Outdent ", "-", "Expand ", "Collapse ", "-", "Insert Task", "Delete Task" } },
    { "TaskListMenu",
        [](apptest::Program& program) {
            program.choose(cmd::kViewTaskList);
            apptest::Program::settle();
            auto* view = program.frame().findChild<dravik::CTaskListView*>();
            if (!view)
                return QStringList{ "no task list" };
            // The menu is built but never shown, so no event loop has to be broken into as in
            // popupTexts(). The caller owns it.
            const std::unique_ptr<QMenu> menu(view->buildContextMenu());
            return menuTexts(menu->actions());
        },
        { "Task &Details", "Modify &Task Status", "Set Remin&der..." } },
    { "HelpMenuTop",
        [](apptest::Program& program) {
            QMenu* help = program.frame().menu(QStringLiteral("&Help"));
            return help ? menuTexts(help->actions()).mid(0, 3) : QStringList{ "no Help menu" };
        },
        { "Ti&p of the Day...", "-", "&Help..." } },
    { "MailMacroButton",
        [](apptest::Program&) {
            dravik::mail::CMailCustomizeDlg dlg(dravik::session());
            // The dialog must be shown first: isVisible() is false for every child of a window
            // that is not on screen, and "hidden" would then prove nothing.
            dlg.show();
            QTest::qWait(1);
            return QStringList{ dlg.macroButton()->text(), dlg.macroButton()->isVisible() ? "shown" : "hidden" };
        },
        { "Macros >>", "hidden" } },
    { "TaskSheetOwner",
        [](apptest::Program& program) {
            dravik::CProjMgmtView* view = planView(program);
            if (!view)
                return QStringList{ "no plan window" };
            // The first task that has an owner and is no summary. Its row number counts from one,
            // which is why the model is asked for row - 1 below.
            int row = -1;
            for (qsizetype i = 0; i < dravik::g_taskList.count() && row < 0; ++i)
                if (!dravik::g_taskList.at(i).m_strOwner.isEmpty() && !dravik::g_taskList.at(i).m_bSummary)
                    row = dravik::g_taskList.at(i).m_nRow;
            if (row < 0)
                return QStringList{ "no task with an owner" };
            QStringList shown;
            // Works as in popupTexts(): the sheet is modal and blocks the event that opens it, so
            // it is read and closed from a timer set beforehand. If something else is on top, the
            // result stays empty and the comparison fails.
            QTimer::singleShot(0, [&shown] {
                auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget());
                if (!sheet)
                    return;
                auto* tabs = sheet->findChild<QTabWidget*>();
                // The page must be the current one before anything is measured, since controls on
                // a page behind it count as hidden.
                for (int t = 0; t < tabs->count(); ++t)
                    if (tabs->tabText(t).trimmed() == QStringLiteral("Resources"))
                        tabs->setCurrentIndex(t);
                auto* grid = sheet->findChild<QTableWidget*>(QStringLiteral("resourceGrid"));
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (QTableWidgetItem* owner = grid->item(r, 0)) {
                        if (samePicture(owner->data(Qt::DecorationRole), dravik::PlanPictures::owner()))
                            shown << QStringLiteral("owner picture at ") + picturePlace(*grid, r, 0);
                        // No text is expected beside the picture. Any that is found becomes an
                        // extra item and fails the row.
                        if (!owner->text().isEmpty())
                            shown << owner->text();
                    }
                auto* legend = sheet->findChild<QLabel*>(QStringLiteral("ownerLegendIcon"));
                if (legend && samePicture(QVariant(legend->pixmap()), dravik::PlanPictures::ownerLegend()))
                    shown << QStringLiteral("legend picture");
                for (QLabel* label : sheet->findChildren<QLabel*>())
                    if (label->text() == QStringLiteral("Task Owner") && label->isVisibleTo(sheet))
                        shown << label->text();
                // Ends the sheet's modal loop; the mouse event that opened it returns only after
                // this.
                sheet->reject();
            });
            dravik::CGridView* grid = view->grid();
            const QModelIndex index = view->model()->index(row - 1, dravik::CPlanGridModel::kName);
            // A row scrolled out of sight has no place in the viewport where it could be clicked.
            grid->scrollTo(index);
            const QPointF at = grid->visualRect(index).center();
            const QPointF global = grid->viewport()->mapToGlobal(at);
            for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                     QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
                // A mouse event reports the buttons held after it, so a release reports none.
                const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &event);
            }
            return shown;
        },
        { "owner picture at right centre", "legend picture", "Task Owner" } },
    { "PlanToolBar",
        [](apptest::Program& program) {
            if (!planView(program))
                return QStringList{ "no plan window" };
            QToolBar* bar = program.frame().toolBar(dravik::bar::kPlan);
            QStringList shown;
            for (QAction* action : bar->actions()) {
                auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
                // The separator test comes first because a separator's widget is no tool button
                // and would otherwise be reported as a missing one.
                shown << (action->isSeparator() ? QStringLiteral("-")
                        : button                ? button->text() + QStringLiteral(" (") + button->toolTip() + ')'
                                                : QStringLiteral("no button"));
            }
            return shown;
        },
        { "Indent (Indent Tasks)", "Outdent (Outdent Tasks)", "Expand (Expand Summary Tasks)",
            "Collapse (Collapse Summary Tasks)", "-", "Insert Task (Insert Tasks)", "Delete Task (Delete Tasks)" } },
    { "RiskLogDetailsHeader",
        [](apptest::Program&) {
            dravik::CRiskLogDlg dlg(dravik::session(), nullptr, false);
            dlg.show();
            QTest::qWait(1);
            QHeaderView& header = *dlg.findChild<QTableWidget*>(QStringLiteral("1001"))->horizontalHeader();
            // Looked at away from the caption, which stands in the middle of the columns it heads.
            QStringList shown;
            // "Details" heads sections 2 to 5, so its text is centred about where section 4
            // begins; 3 and 5 are inside the same caption but clear of the text. Section 1 is a
            // true border between two captions and shows that a divider can be found at all.
            for (int right : { 1, 3, 5 })
                shown << QStringLiteral("%1: %2").arg(right).arg(dividerBefore(header, right) ? "divider" : "none");
            return shown;
        },
        // "Date Of Occurrence" | "Changes" | "Details" over the four columns to the end
        { "1: divider", "3: none", "5: none" } },
    { "DownloadServerLink",
        [](apptest::Program&) {
            // Has to be in place before the click, as it records the addresses the program asks
            // the desktop to open.
            const testsupport::FakeDesktop desktop;
            dravik::CDownloadServerDlg dlg;
            dlg.show();
            QTest::qWait(1);
            dravik::CLinkLabel& link = *dlg.link();
            const QList<std::pair<QString, QColor>> named = {
                { QStringLiteral("link"), QColor(0, 0, 238) },
                { QStringLiteral("plain blue"), QColor(0, 0, 255) },
                { QStringLiteral("highlight"), QGuiApplication::palette().color(QPalette::Highlight) },
                { QStringLiteral("visited"), QColor(85, 26, 139) },
            };
            QStringList shown;
            shown << QStringLiteral("before: ") + coloursDrawn(link, named).join(u',');
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(&link, &enter);
            shown << QStringLiteral("hover: ") + coloursDrawn(link, named).join(u',');
            QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(2, link.height() / 2));
            // The pointer has to leave first, or the hover colour would still cover the colour of
            // a visited link.
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&link, &leave);
            shown << QStringLiteral("after: ") + coloursDrawn(link, named).join(u',');
            shown << QStringLiteral("underlined: ") + (link.font().underline() ? "yes" : "no");
            // Put into the same full form as an opened address, so that a page written without its
            // scheme still compares equal.
            const QString page = QUrl::fromUserInput(dravik::MakerContact::load().downloadPage).toString();
            shown << QStringLiteral("opened: ")
                    + (desktop.urls == QStringList{ page } ? QStringLiteral("the download page")
                                                           : desktop.urls.join(u','));
            return shown;
        },
        { "before: link", "hover: highlight", "after: visited", "underlined: no", "opened: the download page" } },
};

class DrawnAsDocumented : public testing::TestWithParam<Drawn> { };

TEST_P(DrawnAsDocumented, TextsAndPictures)
{
    const Drawn& d = GetParam();
    // A new program for each row, so no window or selection is carried from one row to the next.
    apptest::Program program;
    EXPECT_EQ(d.shown(program).join(u'|').toStdString(), d.documented.join(u'|').toStdString());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Windows, DrawnAsDocumented, testing::ValuesIn(kDrawn),
    [](const testing::TestParamInfo<Drawn>& info) { return std::string(info.param.what); });

} // namespace
