// The plan window inside the main frame, driven as a user drives it: a click on a row, then the row
// commands through their menu actions and keys, one after another.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/open_project.h"
#include "core/model/task_list.h"
#include "plan/plan_commands.h"
#include "plan/plan_grid_model.h"
#include "plan/plan_pictures.h"
#include "plan/plan_rows.h"
#include "plan/plan_template.h"
#include "plan/task_prop_sheet.h"
#include "shell/side_bar.h"
#include "plan/proj_mgmt_view.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/print_preview.h"
#include "planstore/plan_loader.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_command.h"
#include "tests/plan/plan_fixture.h"
#include "tests/plan/plan_widget_fixture.h"
#include "tests/plan/sheet_give_up.h"
#include "tests/support/temp_dir.h"
#include "widgets/grid_view.h"

namespace {

using dravik::CPlanGridModel;
using dravik::g_taskList;

// Sees every event the application delivers while it lives, before its receiver does.
class EventWatch : public QObject {
public:
    explicit EventWatch(std::function<void(QObject*, QEvent*)> seen)
        : m_seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_seen;
};

// A summary "Phase" with three sub-tasks, then two plain tasks.
class PlanFrameTest : public plantest::PlanTest {
protected:
    PlanFrameTest()
    {
        plantest::app();
        m_app.setWorkFolder(QString::fromStdString(m_dir.path().string()));
        dravik::registerPlanTemplate(m_app, m_app.windowContext(), {});
        m_frame = new dravik::CMainFrame(m_app);
        EXPECT_TRUE(m_frame->OnCreate());
        m_frame->resize(1200, 800);
        m_frame->show();
        const char* names[] = { "Phase", "Walls", "Roof", "Doors", "Paint", "Garden" };
        for (int no = 1; no <= 6; ++no) {
            dravik::CTaskRecord t = Task(no, QString::fromLatin1(names[no - 1]), 100010 + no);
            t.m_nLevel = no >= 2 && no <= 4 ? 1 : 0;
            t.m_bSummary = no == 1;
            seed(t);
            g_taskList.append(t);
        }
        m_app.docTemplate(dravik::kViewPlan)->openDocument(m_frame->mdiArea(), dravik::kViewPlan);
        m_view = qobject_cast<dravik::CProjMgmtView*>(m_app.docTemplate(dravik::kViewPlan)->findView());
        EXPECT_NE(m_view, nullptr);
        m_server.calls.clear();
    }
    ~PlanFrameTest() override
    {
        dravik::openProject().setPlanModified(false);
        m_app.closeAllDocuments();
        delete m_frame;
    }

    // A click on a cell of a grid row (1 is the first under the titles); with Shift it stretches the
    // selection from the current row to it.
    void Click(int gridRow, int column = CPlanGridModel::kName, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        dravik::CGridView* grid = m_view->grid();
        const QModelIndex index = m_view->model()->index(gridRow - 1, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
    }
    bool enabled(int id)
    {
        m_frame->updateCommandUi();
        return m_frame->commandAction(id)->isEnabled();
    }
    void Run(int id)
    {
        ASSERT_TRUE(enabled(id)) << id;
        m_frame->commandAction(id)->trigger();
    }
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const dravik::CTaskRecord& t : g_taskList)
            out.push_back(t.m_strName.toStdString());
        return out;
    }
    int currentRow() const
    {
        const QModelIndex current = m_view->grid()->currentIndex();
        return current.isValid() ? current.row() + 1 : 0;
    }
    bool hidden(int gridRow) const { return m_view->grid()->isRowHidden(gridRow - 1); }

    testsupport::TempDir m_dir;
    dravik::CProjMgmtApp m_app;
    dravik::CMainFrame* m_frame = nullptr;
    dravik::CProjMgmtView* m_view = nullptr;
};

using Names = std::vector<std::string>;

struct RowCommandsCase {
    const char* name;
    std::function<void(PlanFrameTest&)> steps;
    Names after;
    int currentRow;
};

void PrintTo(const RowCommandsCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanRowCommands : public PlanFrameTest, public testing::WithParamInterface<RowCommandsCase> {
public:
    using PlanFrameTest::Click;
    using PlanFrameTest::m_view;
    using PlanFrameTest::Run;
};

// The second command acts on the row the first one left the user on, never on the first summary.
TEST_P(PlanRowCommands, TheNextCommandActsOnTheChosenTask)
{
    const RowCommandsCase& c = GetParam();
    c.steps(*this);
    EXPECT_EQ(names(), c.after);
    EXPECT_EQ(currentRow(), c.currentRow);
    EXPECT_TRUE(m_prompt.messages().empty()) << m_prompt.texts().join('|').toStdString();
    // Nothing is left up to take the user's input away from the plan.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<QDialog*>(w)) << w->metaObject()->className();
}

INSTANTIATE_TEST_SUITE_P(Sequences, PlanRowCommands,
    testing::Values(RowCommandsCase{ "InsertThenDelete",
                        [](PlanFrameTest& t) {
                            auto& p = static_cast<PlanRowCommands&>(t);
                            p.Click(5);
                            p.Run(dravik::plancmd::kInsertTask);
                            p.Run(dravik::plancmd::kDeleteTask);
                        },
                        { "Phase", "Walls", "Roof", "Doors", "Paint", "Garden" }, 5 },
        RowCommandsCase{ "PasteThenCut",
            [](PlanFrameTest& t) {
                auto& p = static_cast<PlanRowCommands&>(t);
                p.Click(6);
                p.Run(dravik::cmd::kEditCopy);
                p.Click(5);
                p.Run(dravik::cmd::kEditPaste);
                p.Run(dravik::cmd::kEditCut);
            },
            { "Phase", "Walls", "Roof", "Doors", "Paint", "Garden" }, 5 },
        RowCommandsCase{ "DeleteThenDelete",
            [](PlanFrameTest& t) {
                auto& p = static_cast<PlanRowCommands&>(t);
                p.Click(5);
                p.Run(dravik::plancmd::kDeleteTask);
                p.Run(dravik::plancmd::kDeleteTask);
            },
            { "Phase", "Walls", "Roof", "Doors" }, 5 },
        // The cut takes the summary's sub-tree beyond the one row selected; the pasted block, selected
        // whole, goes whole, and the next Delete acts on the row the first left the user on.
        RowCommandsCase{ "CutOfASummaryPasteThenDeleteOfThePastedRowsTwice",
            [](PlanFrameTest& t) {
                auto& p = static_cast<PlanRowCommands&>(t);
                p.Click(1);
                p.Run(dravik::cmd::kEditCut);
                p.Click(2);
                p.Run(dravik::cmd::kEditPaste);
                p.Click(5, CPlanGridModel::kName, Qt::ShiftModifier);
                p.Run(dravik::plancmd::kDeleteTask);
                p.Run(dravik::plancmd::kDeleteTask);
            },
            { "Paint" }, 2 },
        RowCommandsCase{ "CutThenPaste",
            [](PlanFrameTest& t) {
                auto& p = static_cast<PlanRowCommands&>(t);
                p.Click(5);
                p.Run(dravik::cmd::kEditCut);
                p.Run(dravik::cmd::kEditPaste); // back where it was
            },
            { "Phase", "Walls", "Roof", "Doors", "Paint", "Garden" }, 5 },
        RowCommandsCase{ "InsertByKeyThenTypeNothingAndDeleteByKey",
            [](PlanFrameTest& t) {
                auto& p = static_cast<PlanRowCommands&>(t);
                p.Click(2);
                QTest::keyClick(p.m_view->grid(), Qt::Key_Insert);
                QTest::keyClick(p.m_view->grid(), Qt::Key_Delete);
            },
            { "Phase", "Walls", "Roof", "Doors", "Paint", "Garden" }, 2 }),
    [](const testing::TestParamInfo<RowCommandsCase>& info) { return std::string(info.param.name); });

TEST_F(PlanFrameTest, WithoutACurrentRowTheRowCommandsAreDisabled)
{
    Click(3);
    EXPECT_TRUE(enabled(dravik::plancmd::kInsertTask));
    m_view->grid()->selectionModel()->clearCurrentIndex();
    m_view->grid()->clearSelection();
    for (int id :
        { dravik::plancmd::kInsertTask, dravik::plancmd::kDeleteTask, dravik::cmd::kEditCut, dravik::cmd::kEditCopy,
            dravik::plancmd::kIndent, dravik::plancmd::kOutdent, dravik::plancmd::kCollapse, dravik::plancmd::kExpand })
        EXPECT_FALSE(enabled(id)) << id;
    QTest::keyClick(m_view->grid(), Qt::Key_Delete);
    EXPECT_EQ(g_taskList.count(), 6);
    EXPECT_TRUE(m_prompt.messages().empty());
}

// A selection stretched across a collapsed summary holds its hidden sub-tasks: Delete takes every row
// from the first selected to the last, after the summary question, and leaves the user on a row the
// commands act on.
TEST_F(PlanFrameTest, DeleteOfASelectionAcrossACollapsedSummaryTakesEveryRowOfIt)
{
    Click(1);
    Run(dravik::plancmd::kCollapse);
    Click(1);
    Click(5, CPlanGridModel::kName, Qt::ShiftModifier);
    m_prompt.answer(dravik::PromptAnswer::Yes);
    Run(dravik::plancmd::kDeleteTask);
    EXPECT_EQ(names(), std::vector<std::string>{ "Garden" });
    EXPECT_EQ(m_prompt.texts(), QStringList{ dravik::CPlanRows::kDeleteSummaryQuestion });
    EXPECT_EQ(currentRow(), 1);
    EXPECT_FALSE(hidden(1));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Run(dravik::plancmd::kInsertTask);
    ASSERT_EQ(g_taskList.count(), 1);
    EXPECT_EQ(g_taskList.at(0).m_nRow, 2);
}

// What the user collapsed belongs to the summary: it stays collapsed, and only its sub-tasks stay
// hidden, wherever rows come and go and when the plan is loaded again.
TEST_F(PlanFrameTest, ACollapsedSummaryStaysCollapsedAcrossRowChangesAndAReload)
{
    const auto collapsedAt = [&](int summaryRow) {
        SCOPED_TRACE(testing::Message() << "summary at row " << summaryRow);
        EXPECT_FALSE(hidden(summaryRow));
        for (int row = summaryRow + 1; row <= summaryRow + 3; ++row)
            EXPECT_TRUE(hidden(row)) << row;
        EXPECT_FALSE(hidden(summaryRow + 4));
        EXPECT_TRUE(m_view->model()->isCollapsed(summaryRow));
        EXPECT_EQ(m_view->model()
                      ->index(summaryRow - 1, CPlanGridModel::kPicture)
                      .data(Qt::DecorationRole)
                      .value<QPixmap>()
                      .toImage(),
            dravik::PlanPictures::collapsed().toImage());
        for (int row = 1; row < summaryRow; ++row)
            EXPECT_FALSE(hidden(row)) << row;
    };
    Click(1);
    Run(dravik::plancmd::kCollapse);
    collapsedAt(1);

    Click(1);
    Run(dravik::plancmd::kInsertTask); // a row above the summary
    collapsedAt(2);
    Run(dravik::plancmd::kDeleteTask);
    collapsedAt(1);

    Click(6);
    Run(dravik::cmd::kEditCopy);
    Click(5);
    Run(dravik::cmd::kEditPaste);
    collapsedAt(1);
    Click(1);
    Run(dravik::plancmd::kInsertTask);
    Click(7);
    Run(dravik::cmd::kEditPaste); // below the summary
    collapsedAt(2);

    // The server's plan loaded again: the summary is the same stored task.
    dravik::PlanLoader(dravik::openProject()).load();
    collapsedAt(1);

    Click(1);
    Run(dravik::plancmd::kExpand);
    for (int row = 1; row <= 6; ++row)
        EXPECT_FALSE(hidden(row)) << row;
    EXPECT_FALSE(m_view->model()->isCollapsed(1));
    dravik::PlanLoader(dravik::openProject()).load();
    EXPECT_FALSE(hidden(2));
    EXPECT_FALSE(m_view->model()->isCollapsed(1));
}

// A click on a summary's picture collapses it, a second click expands it; a click on the picture
// column of a plain task, or with several rows selected, changes nothing.
TEST_F(PlanFrameTest, AClickOnASummarysPictureCollapsesAndExpandsIt)
{
    const auto picture = [&](int row) {
        return m_view->model()
            ->index(row - 1, CPlanGridModel::kPicture)
            .data(Qt::DecorationRole)
            .value<QPixmap>()
            .toImage();
    };
    ASSERT_EQ(picture(1), dravik::PlanPictures::expanded().toImage());
    Click(1, CPlanGridModel::kPicture);
    for (int row = 2; row <= 4; ++row)
        EXPECT_TRUE(hidden(row)) << row;
    EXPECT_FALSE(hidden(5));
    EXPECT_EQ(picture(1), dravik::PlanPictures::collapsed().toImage());
    EXPECT_EQ(m_view->grid()->currentIndex().column(), int(CPlanGridModel::kName));
    EXPECT_FALSE(dravik::openProject().isPlanModified());

    Click(1, CPlanGridModel::kPicture);
    for (int row = 1; row <= 6; ++row)
        EXPECT_FALSE(hidden(row)) << row;
    EXPECT_EQ(picture(1), dravik::PlanPictures::expanded().toImage());

    Click(5, CPlanGridModel::kPicture);
    EXPECT_FALSE(hidden(6));
    const QModelIndex summary = m_view->model()->index(0, CPlanGridModel::kPicture);
    Click(3, CPlanGridModel::kPicture);
    QTest::mouseClick(
        m_view->grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, m_view->grid()->visualRect(summary).center());
    for (int row = 1; row <= 6; ++row)
        EXPECT_FALSE(hidden(row)) << row;
}

// A name typed at full speed into an empty row: the first key opens the task sheet, and the keys
// that reach the grid while the sheet is on its way follow it into the name, in order, by the time
// the sheet has the keyboard.
TEST_F(PlanFrameTest, ANameTypedAtFullSpeedArrivesWhole)
{
    Click(8);
    const QString typed = QStringLiteral("Documentation");
    QString shown;
    bool nameFocused = false;
    int cursor = -1;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget());
        if (!sheet || !sheet->isActiveWindow())
            return;
        poll.stop();
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("name"));
        shown = name->text();
        nameFocused = sheet->focusWidget() == name;
        cursor = name->cursorPosition();
        sheet->accept();
    });
    poll.start();
    // Every key is queued for the grid before the first one is handled, as keys typed while the
    // program is busy are.
    for (const QChar ch : typed) {
        const int key = ch.toUpper().unicode();
        QCoreApplication::postEvent(m_view->grid(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
        QCoreApplication::postEvent(
            m_view->grid(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch)));
    }
    QElapsedTimer waited;
    waited.start();
    while (poll.isActive() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(poll.isActive()) << "the sheet never showed";
    EXPECT_EQ(shown, typed);
    EXPECT_TRUE(nameFocused);
    EXPECT_EQ(cursor, typed.size());
    ASSERT_GE(g_taskList.indexOfRow(8), 0);
    EXPECT_EQ(g_taskList.at(g_taskList.indexOfRow(8)).m_strName, typed);
}

// Queues keys for window as the window system does with keys typed, each pressed and released: a
// letter, a space or a digit as itself, '\r' as Return and '\v' as Down.
void queueTyped(QWindow* window, const QString& text)
{
    for (const QChar ch : text) {
        int key = ch.toUpper().unicode();
        QString typed(ch);
        if (ch == QLatin1Char('\r')) {
            key = Qt::Key_Return;
        } else if (ch == QLatin1Char('\v')) {
            key = Qt::Key_Down;
            typed.clear();
        }
        const Qt::KeyboardModifiers shift = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, type, key, shift, typed);
    }
}

// Keys typed at full speed into the Task Name cell, as the window system queues them for whichever
// window has the keyboard: the first ones before the sheet exists, the next ones while it is being shown
// (its window not yet handed the keyboard, the plan behind it blocked), the last ones with Enter once
// it is active. Every key after the first reaches the name, in order: on an empty row after the first
// letter, on a task after its name, which nothing selects or replaces.
TEST_F(PlanFrameTest, KeysQueuedWhileTheSheetOpensAllReachTheName)
{
    struct Case {
        const char* what;
        int row;
        const char* expected;
    };
    const Case cases[] = {
        { "an empty row", 8, "Documentation of the API" },
        { "a task with a name", 5, "Paintocumentation of the API" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        Click(c.row);
        ASSERT_EQ(QApplication::focusWidget(), m_view->grid());
        bool shown = false;
        bool active = false;
        bool closed = false;
        EventWatch watch([&](QObject* watched, QEvent* event) {
            if (!qobject_cast<dravik::CTaskPropSheet*>(watched))
                return;
            if (event->type() == QEvent::Show && !shown) {
                shown = true;
                queueTyped(QGuiApplication::focusWindow(), QStringLiteral("mentation of"));
            } else if (event->type() == QEvent::WindowActivate && !active) {
                active = true;
                queueTyped(QGuiApplication::focusWindow(), QStringLiteral(" the API\r"));
            } else if (event->type() == QEvent::Hide) {
                closed = true;
            }
        });
        queueTyped(QGuiApplication::focusWindow(), QStringLiteral("Docu"));
        QElapsedTimer waited;
        waited.start();
        while (!closed && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the sheet is still open, its name "
                          << sheet->findChild<QLineEdit*>(QStringLiteral("name"))->text().toStdString();
            sheet->reject();
            continue;
        }
        ASSERT_TRUE(shown && active) << "the sheet never showed or never had the keyboard";
        ASSERT_GE(g_taskList.indexOfRow(c.row), 0);
        EXPECT_EQ(g_taskList.at(g_taskList.indexOfRow(c.row)).m_strName.toStdString(), c.expected);
        EXPECT_EQ(m_view->model()
                      ->data(m_view->model()->index(c.row - 1, CPlanGridModel::kName))
                      .toString()
                      .trimmed()
                      .toStdString(),
            c.expected);
    }
}

// Ten names typed one after another with Return and Down between them, as a paste tool or a scanner
// sends them: each name opens a sheet and fills it, Return closes it, Down moves on to the next row.
// The window system sends every key to the plan's window, which had the keyboard when the burst
// began: all of them before the program reads the first, or, with a window manager slow to hand each
// sheet the keyboard, the rest of each name, its Return, the Down and the next name's first letter
// only once the sheet has the keyboard, to the plan behind it that the sheet blocks. Every name
// arrives whole, on its own row.
TEST_F(PlanFrameTest, NamesTypedInABurstWithReturnAndDownAllArriveWhole)
{
    struct Case {
        const char* what;
        bool asEachSheetOpens;
        int firstRow;
    };
    const Case cases[] = {
        { "all queued at once", false, 7 },
        { "queued for the plan behind each open sheet", true, 17 },
    };
    const auto name = [](int n) { return QStringLiteral("Pour slab %1").arg(n); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        Click(c.firstRow);
        ASSERT_EQ(QApplication::focusWidget(), m_view->grid());
        QWindow* plan = QGuiApplication::focusWindow();
        std::vector<std::string> expected;
        for (int n = 1; n <= 10; ++n)
            expected.push_back(name(n).toStdString());
        int opened = 0;
        EventWatch watch([&](QObject* watched, QEvent* event) {
            if (!c.asEachSheetOpens || event->type() != QEvent::WindowActivate
                || !qobject_cast<dravik::CTaskPropSheet*>(watched))
                return;
            ++opened;
            QString rest = name(opened).mid(1) + QStringLiteral("\r\v");
            if (opened < 10)
                rest += QLatin1Char('P');
            queueTyped(plan, rest);
        });
        if (c.asEachSheetOpens) {
            queueTyped(plan, QStringLiteral("P"));
        } else {
            for (int n = 1; n <= 10; ++n)
                queueTyped(plan, name(n) + QStringLiteral("\r\v"));
        }
        const auto typedRows = [&c] {
            std::vector<std::string> names;
            for (int row = c.firstRow; row < c.firstRow + 10; ++row) {
                const int at = g_taskList.indexOfRow(row);
                names.push_back(at < 0 ? std::string() : g_taskList.at(at).m_strName.toStdString());
            }
            return names;
        };
        // A sheet left waiting for keys that never come runs its own loop: it is given up from there.
        plantest::SheetGiveUp giveUp;
        giveUp.runUntil([&] { return typedRows() == expected; });
        EXPECT_TRUE(giveUp.leftOpen().isNull())
            << "a sheet was left open, its name " << giveUp.leftOpen().toStdString();
        EXPECT_EQ(typedRows(), expected);
        EXPECT_EQ(currentRow(), c.firstRow + 10);
    }
}

// A question the program opens over a sheet opened by a typed key takes the keys typed at it, even
// while a key typed at the sheet behind it waits for the question to close; that key then reaches the
// name once the sheet has the keyboard again.
TEST_F(PlanFrameTest, AQuestionOverASheetOpenedByAKeyTakesItsKeys)
{
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    Click(7);
    QWindow* plan = QGuiApplication::focusWindow();
    QPointer<dravik::CTaskPropSheet> sheet;
    QPointer<QMessageBox> question;
    bool asked = false;
    bool answered = false;
    bool gaveUp = false;
    EventWatch watch([&](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::WindowActivate)
            return;
        if (auto* opened = qobject_cast<dravik::CTaskPropSheet*>(watched); opened && !asked) {
            asked = true;
            sheet = opened;
            QTimer::singleShot(0, opened, [&] {
                QMessageBox box(QMessageBox::Question, QStringLiteral("Plan"), QStringLiteral("Go on?"),
                    QMessageBox::Ok | QMessageBox::Cancel, sheet);
                question = &box;
                box.exec();
                answered = !gaveUp;
            });
        } else if (question && watched == question) {
            // A key still on its way to the sheet, then the answer.
            queueTyped(sheet->windowHandle(), QStringLiteral("x"));
            for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    question->windowHandle(), type, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        }
    });
    queueTyped(plan, QStringLiteral("P"));
    // The sheet runs its own loop: what it shows is read, and it is closed, from there.
    QString name;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* open = qobject_cast<dravik::CTaskPropSheet*>(QApplication::activeModalWidget());
        if (gaveUp) {
            if (question)
                question->reject();
            else if (open)
                open->reject();
            return;
        }
        if (!answered || !sheet || open != sheet)
            return;
        // As the window system hands the sheet the keyboard back.
        if (!sheet->isActiveWindow())
            sheet->activateWindow();
        name = sheet->findChild<QLineEdit*>(QStringLiteral("name"))->text();
        if (name == QLatin1String("Px"))
            sheet->reject();
    });
    poll.start(5);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
    giveUp.start(20000);
    while (!(asked && !QApplication::activeModalWidget()) && !gaveUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(answered) << "the question never took its key";
    EXPECT_EQ(name.toStdString(), "Px");
}

// The X server may still hold keys it addressed to a sheet's native window when the sheet closes, and
// the native window is gone by the time the program reads them: in a burst, those keys are read as the
// plan's, behind it, which the hold keeps in their place.
TEST_F(PlanFrameTest, KeysTheXServerSentToAClosedSheetAreReadAsThePlans)
{
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    Click(7);
    QWindow* plan = QGuiApplication::focusWindow();
    WId sheetWindow = 0;
    xcb_window_t readAs = 0;
    bool closed = false;
    EventWatch watch([&](QObject* watched, QEvent* event) {
        auto* sheet = qobject_cast<dravik::CTaskPropSheet*>(watched);
        if (!sheet)
            return;
        if (event->type() == QEvent::WindowActivate && !sheetWindow) {
            sheetWindow = sheet->winId();
        } else if (event->type() == QEvent::Hide && sheetWindow && !closed) {
            closed = true;
            // A letter typed after the Return, as the X server sent it.
            xcb_key_press_event_t key{};
            key.response_type = XCB_KEY_PRESS;
            key.event = xcb_window_t(sheetWindow);
            qintptr result = 0;
            QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &key, &result);
            readAs = key.event;
        }
    });
    queueTyped(plan, QStringLiteral("Pour slab 1\r"));
    QElapsedTimer waited;
    waited.start();
    while (!closed && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(closed) << "the sheet never closed";
    EXPECT_EQ(readAs, xcb_window_t(plan->winId()));
    EXPECT_EQ(g_taskList.at(g_taskList.indexOfRow(7)).m_strName.toStdString(), "Pour slab 1");
}

// The side bar steps aside while the preview is open; once it closes the plan's columns are as wide as
// before and the side bar is back.
TEST_F(PlanFrameTest, APreviewLeavesTheColumnsAsTheyWere)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QList<int> before = m_view->grid()->columnWidths();
    ASSERT_TRUE(m_frame->sideBar()->isVisible());
    int ticks = 0;
    bool sideBarHidden = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<dravik::CPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || ++ticks < 5)
            return;
        sideBarHidden = !m_frame->sideBar()->isVisible();
        poll.stop();
        preview->reject();
    });
    poll.start();
    Run(dravik::cmd::kFilePrintPreview);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(sideBarHidden);
    EXPECT_TRUE(m_frame->sideBar()->isVisible());
    EXPECT_EQ(m_view->grid()->columnWidths(), before);
}

// The row-number column's menu names every command it offers.
// Whatever a command of the plan window does to the tasks, the summaries add up their children when
// it ends. The walk takes the window's own table, so a command added to it is walked too; one that
// changes the plan without the plan's command runner leaves the spoiled summary as it found it.
TEST_F(PlanFrameTest, EveryCommandThatChangesThePlanLeavesItsSummariesAddedUp)
{
    // Commands whose work lies in a dialog, a server save or another window: they edit no task here.
    const QSet<int> elsewhere
        = { dravik::cmd::kSaveResourcesHtml, dravik::cmd::kSaveSummaryHtml, dravik::cmd::kSavePlanHtml,
              dravik::cmd::kFileSave, dravik::cmd::kCommit, dravik::cmd::kFileOpen, dravik::cmd::kFileSaveAs,
              dravik::plancmd::kProjectPhases, dravik::cmd::kFilePrint, dravik::cmd::kFilePrintPreview };
    const QString spoiled = QStringLiteral("987654.000"); // no sum of the fixture's costs
    QSet<int> changing;
    for (const dravik::WindowCommand& command : m_view->parentFrame()->windowCommands()) {
        if (elsewhere.contains(command.id))
            continue;
        SCOPED_TRACE(testing::Message() << "command " << command.id);
        // On "Roof", a sub-task of the summary, while it is there.
        int row = 3;
        for (const dravik::CTaskRecord& t : g_taskList)
            if (t.m_strName == QStringLiteral("Roof"))
                row = t.m_nRow;
        Click(row);
        if (!command.enabled())
            continue;
        // Every summary wrong, and no task left over from a summary that was one before.
        for (qsizetype p = 0; p < g_taskList.count(); ++p)
            g_taskList.edit(p)->m_strCost = g_taskList.at(p).m_bSummary ? spoiled : QStringLiteral("10.000");
        const quint64 before = g_taskList.revision();
        command.run();
        if (g_taskList.revision() == before)
            continue;
        changing.insert(command.id);
        for (qsizetype p = 0; p + 1 < g_taskList.count(); ++p) {
            const dravik::CTaskRecord& summary = g_taskList.at(p);
            double children = 0.0;
            for (qsizetype c = p + 1; c < g_taskList.count() && g_taskList.at(c).m_nLevel > summary.m_nLevel; ++c)
                if (g_taskList.at(c).m_nLevel == summary.m_nLevel + 1)
                    children += g_taskList.at(c).m_strCost.toDouble();
            if (g_taskList.at(p + 1).m_nLevel > summary.m_nLevel)
                EXPECT_EQ(summary.m_strCost.toDouble(), children) << summary.m_strName.toStdString();
        }
    }
    for (int id : { dravik::plancmd::kUpdateDatesFromCalendar, dravik::plancmd::kIndent, dravik::plancmd::kOutdent,
             dravik::plancmd::kInsertTask, dravik::cmd::kEditCut, dravik::cmd::kEditPaste,
             dravik::plancmd::kDeleteTask })
        EXPECT_TRUE(changing.contains(id)) << id;
}

TEST_F(PlanFrameTest, TheRowNumberMenuNamesItsCommands)
{
    m_frame->updateCommandUi(); // the frame has made the window's actions before the menu asks for them
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        menu->close();
    });
    dravik::CGridView* grid = m_view->grid();
    const QPoint at = grid->visualRect(m_view->model()->index(4, CPlanGridModel::kNumber)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.mid(0, 4), QStringList({ "Cut Task", "Copy Task", "Paste Task", "-" }));
    for (const QString& text : texts)
        EXPECT_FALSE(text.trimmed().isEmpty()) << texts.join('|').toStdString();
}

} // namespace
