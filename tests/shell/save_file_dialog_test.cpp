// The save dialog every file-writing command uses: the program's extension goes on the chosen name
// first, and the question about replacing names the file that will really be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <memory>

#include "core/files/save_file_name.h"
#include "shell/save_file_dialog.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::PromptAnswer;
using dravik::SaveFileDialog;
using dravik::SaveFileName;

// Answers each file dialog that opens with the next name of the list, typed into its name box,
// and cancels it once the list is used up. Notes the name each dialog proposed.
class FileDialogScript {
public:
    explicit FileDialogScript(QStringList names)
        : m_names(std::move(names))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(10);
    }

    QStringList proposed;

private:
    void answer()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed.append(name ? name->text() : QString());
        if (m_names.isEmpty() || !name) {
            dialog->reject();
            return;
        }
        name->setText(m_names.takeFirst());
        QMetaObject::invokeMethod(dialog, "accept");
    }

    QStringList m_names;
    QTimer m_timer;
};

class SaveFileDialogTest : public shelltest::ShellTest {
protected:
    QString folder() const { return QString::fromStdString(m_dir.path().string()); }
    QString file(const char* name) const { return folder() + u'/' + QLatin1String(name); }
    void put(const char* name) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
};

TEST_F(SaveFileDialogTest, TheExtensionGoesOnOnceInAnyLetterCase)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "Demo", ".xlsx", "Demo.xlsx" },
        { "Demo.xlsx", ".xlsx", "Demo.xlsx" },
        { "Demo.XLSX", ".xlsx", "Demo.XLSX" },
        { "planrep.HTM", ".htm", "planrep.HTM" },
        { "planrep.html", ".htm", "planrep.html.htm" },
        { ".htm", ".htm", ".htm.htm" }, // only the extension: no name before it
        { "Demo", "", "Demo" }, // files whose names are used as typed
        { "", ".htm", "" },
    };
    for (const auto& [chosen, extension, written] : cases)
        EXPECT_EQ(SaveFileName::withExtension(QLatin1String(chosen), QLatin1String(extension)), QLatin1String(written))
            << chosen << " " << extension;
}

TEST_F(SaveFileDialogTest, ANameTypedWithoutTheExtensionIsAskedAboutUnderItsRealName)
{
    shelltest::app();
    put("Demo.xlsx");
    const QString question = SaveFileName::kReplaceQuestion.arg(file("Demo.xlsx"));

    // No: the dialog comes back with the real name; cancelling it writes nothing.
    m_prompt.answer(PromptAnswer::No);
    auto no = std::make_unique<FileDialogScript>(QStringList{ QStringLiteral("Demo") });
    EXPECT_EQ(SaveFileDialog::ask(
                  nullptr, QString(), file("Plan.xlsx"), QStringLiteral("Workbook (*.xlsx)"), QStringLiteral(".xlsx")),
        QString());
    EXPECT_EQ(m_prompt.texts(), QStringList{ question });
    EXPECT_EQ(m_prompt.messages().front().buttons, dravik::PromptButtons::YesNo);
    EXPECT_EQ(m_prompt.messages().front().defaultAnswer, dravik::PromptAnswer::No);
    EXPECT_EQ(no->proposed, (QStringList{ QStringLiteral("Plan.xlsx"), QStringLiteral("Demo.xlsx") }));
    no.reset();

    m_prompt.clear();
    m_prompt.answer(PromptAnswer::Yes);
    FileDialogScript yes({ QStringLiteral("Demo") });
    EXPECT_EQ(SaveFileDialog::ask(
                  nullptr, QString(), file("Plan.xlsx"), QStringLiteral("Workbook (*.xlsx)"), QStringLiteral(".xlsx")),
        file("Demo.xlsx"));
    EXPECT_EQ(m_prompt.texts(), QStringList{ question });
}

TEST_F(SaveFileDialogTest, ANewNameIsNotAskedAboutAndKeepsOneExtension)
{
    shelltest::app();
    FileDialogScript script({ QStringLiteral("report.HTM") });
    EXPECT_EQ(SaveFileDialog::ask(nullptr, QString(), file("planrep.htm"), QStringLiteral("HTML Document (*.htm)"),
                  QStringLiteral(".htm")),
        file("report.HTM"));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
}

TEST_F(SaveFileDialogTest, ANameUsedAsTypedIsAskedAboutAsTyped)
{
    shelltest::app();
    put("Demo");
    m_prompt.answer(PromptAnswer::No);
    FileDialogScript script({ QStringLiteral("Demo") });
    EXPECT_EQ(SaveFileDialog::ask(
                  nullptr, QString(), file("P1.cal"), QStringLiteral("Tembrel calendar Files(*.cal)"), QString()),
        QString());
    EXPECT_EQ(m_prompt.texts(), QStringList{ SaveFileName::kReplaceQuestion.arg(file("Demo")) });
}

} // namespace
