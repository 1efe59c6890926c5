/*
 * Checks the button row that dialogs share: which buttons a ButtonRow description yields, how they
 * look, and what a click does. Most tests build a DialogButtons box on a plain QDialog and read
 * the outcome from the box or from the dialog's result. The help test also depends on the
 * session's install folder, where the presence of the help file decides whether Help is enabled.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>

#include "core/session.h"
#include "shell/dialog_buttons.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_desktop.h"

namespace {

using dravik::ButtonRow;
using dravik::DialogButtons;
using Role = QDialogButtonBox::ButtonRole;

class DialogButtonsTest : public shelltest::ShellTest {
protected:
    // The row as the user meets it: text, object name and role of each button, in the box's order.
    static QStringList shown(const DialogButtons& box)
    {
        QStringList out;
        for (QAbstractButton* b : box.buttons())
            out << QStringLiteral("%1|%2|%3").arg(b->text(), b->objectName()).arg(int(box.buttonRole(b)));
        return out;
    }
};

TEST_F(DialogButtonsTest, EachRowHoldsTheDialogsTextsUnderTheStandardIds)
{
    // The roles are turned into numbers because shown() writes them so; an OK button reads "OK|1|"
    // followed by the accept role.
    const QString help = QString::number(Role::HelpRole);
    const QString accept = QString::number(Role::AcceptRole);
    const QString reject = QString::number(Role::RejectRole);
    const QString action = QString::number(Role::ActionRole);
    // An empty description gives OK as 1 and Cancel as 2. Setting accept or cancel to an empty
    // value leaves that button out, and Help appears once a topic is named, with 9 as its id
    // unless the row gives another.
    const struct {
        const char* what;
        ButtonRow row;
        QStringList expected;
    } cases[] = {
        { "OK and Cancel", {}, { "OK|1|" + accept, "Cancel|2|" + reject } },
        { "the dialog's own accept text and Help under its documented id",
            { .accept = "Set Warnings", .helpTopic = "Set warnings", .helpId = 1003 },
            { "Set Warnings|1|" + accept, "Cancel|2|" + reject, "Help|1003|" + help } },
        { "Help with no id of its own", { .accept = "Send", .helpTopic = "Sending mail" },
            { "Send|1|" + accept, "Cancel|2|" + reject, "Help|9|" + help } },
        { "Close in place of Cancel", { .accept = "Change", .cancel = "Close" },
            { "Change|1|" + accept, "Close|2|" + reject } },
        { "an action of the dialog's own", { .accept = "Open", .actions = { { "Delete", 3 } } },
            { "Open|1|" + accept, "Cancel|2|" + reject, "Delete|3|" + action } },
        { "OK alone", { .cancel = {} }, { "OK|1|" + accept } },
        { "Cancel alone", { .accept = {} }, { "Cancel|2|" + reject } },
    };
    for (const auto& c : cases) {
        QDialog dialog;
        DialogButtons box(&dialog, c.row);
        EXPECT_EQ(shown(box), c.expected) << c.what;
        // The row with Cancel alone has no accept button, so the pointer may be null here.
        if (QPushButton* ok = box.acceptButton()) {
            EXPECT_TRUE(ok->isDefault()) << c.what;
            // The button can be found from the dialog by its id as object name, so code that looks
            // up "1" reaches the same button as acceptButton().
            EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("1")), ok) << c.what;
        }
        for (const ButtonRow::Action& a : c.row.actions)
            EXPECT_EQ(box.action(a.id)->text(), a.text) << c.what;
    }
}

// A platform that gives the standard buttons pictures.
class PicturedButtons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Answers yes to the one hint that asks for pictures on dialog buttons and leaves the other
    // hints to the wrapped style.
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* answer) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

TEST_F(DialogButtonsTest, TheButtonsAreTextAloneWhereThePlatformGivesPictures)
{
    // Kept as a name and not as a pointer, because setStyle() deletes the style it replaces.
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new PicturedButtons(before));
    {
        QDialog dialog;
        DialogButtons box(&dialog, { .helpTopic = "Preferences" });
        // A bare Qt box as the control: it must have a picture, or the empty icons below would
        // prove nothing about DialogButtons.
        QDialogButtonBox plain(QDialogButtonBox::Ok, &dialog);
        EXPECT_FALSE(plain.button(QDialogButtonBox::Ok)->icon().isNull()) << "the platform gives pictures";
        for (const QAbstractButton* b : box.buttons())
            EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
    }
    // The style belongs to the whole application, so it is put back for later tests, after the
    // block above has destroyed its widgets.
    QApplication::setStyle(before);
}

TEST_F(DialogButtonsTest, AcceptRunsTheDialogsHandlerAndCancelRejects)
{
    QDialog dialog;
    int handled = 0;
    DialogButtons box(&dialog, {}, [&] { ++handled; });
    box.acceptButton()->click();
    EXPECT_EQ(handled, 1);
    // A new QDialog already has Rejected as its result, so this shows that the click did not
    // accept the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the handler, not the box, decides whether to close";

    // Set to Accepted first, so that Rejected afterwards can come only from the Cancel click.
    dialog.setResult(QDialog::Accepted);
    box.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    QDialog plain;
    // With no handler given, the accept button closes the dialog as accepted by itself.
    DialogButtons accepting(&plain, {});
    accepting.acceptButton()->click();
    EXPECT_EQ(plain.result(), QDialog::Accepted);
}

TEST_F(DialogButtonsTest, HelpIsEnabledOnlyWhereTheHelpFileIsInstalledAndOpensIt)
{
    // The trailing slash is needed because the file name is appended directly to this folder.
    dravik::session().installDir = QString::fromStdString(m_dir.path().string()) + u'/';
    testsupport::FakeDesktop desktop;
    // The order matters: the file created in the second round stays in the folder, so the round
    // without it must come first.
    for (const bool installed : { false, true }) {
        if (installed) {
            QFile f(dravik::session().installDir + QStringLiteral("Project Management.chm"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QDialog dialog;
        DialogButtons box(&dialog, { .helpTopic = "Preferences" });
        // The second way to get a Help button, placed singly on a dialog with its own topic and
        // id, has to follow the same rule as the one in the row.
        QPushButton* placed = dravik::helpButton(&dialog, QStringLiteral("Risk Management"), 1004);
        for (QPushButton* help : { box.helpButton(), placed }) {
            EXPECT_EQ(help->isEnabled(), installed);
            QTest::mouseClick(help, Qt::LeftButton);
        }
        EXPECT_EQ(box.helpButton()->toolTip(), QStringLiteral("Preferences"));
        EXPECT_EQ(placed->objectName(), QStringLiteral("1004"));
    }
    // Two buttons are clicked in each of two rounds, and just the round with the file opens
    // anything: 2 of 4 clicks.
    EXPECT_EQ(desktop.opened.size(), 2) << "a disabled Help opens nothing";
}

} // namespace
