#include "core/prompt.h"
#include "shell/print_job.h"
#include "shell/print_loop.h"
#include "shell/progress_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include "tests/shell/shell_fixture.h"
#include "tests/support/small_disk.h"

namespace {

using dravik::CPrintInfo;

// A printout of many pages, each with its number on it.
class ManyPagesJob final : public dravik::CPrintJob {
public:
    explicit ManyPagesJob(int pages)
        : m_pages(pages)
    {
    }
    bool OnPreparePrinting(CPrintInfo&) override { return true; }
    void OnBeginPrinting(QPainter&, CPrintInfo& info) override { info.maxPage = m_pages; }
    void OnPrint(QPainter& painter, CPrintInfo& info) override
    {
        painter.drawText(info.drawRect, Qt::AlignCenter, QString::number(info.currentPage));
    }

private:
    int m_pages;
};

// Notes each message and the print windows still there when it is shown.
class WindowsAtMessage final : public dravik::Prompt {
public:
    using dravik::Prompt::message;
    dravik::PromptAnswer message(const QString&, const QString& text, dravik::PromptButtons buttons, dravik::PromptIcon,
        dravik::PromptAnswer) override
    {
        texts.append(text);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<dravik::CProgressDlg*>(window))
                ++progressWindowsLeft;
        return dravik::safeAnswer(buttons);
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    QStringList texts;
    int progressWindowsLeft = 0;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A print whose disk fills while its pages are written: the earlier file stays whole, the user is told
// the system's reason, and the print's window is gone before the message, so nothing of it can come
// up over the message.
TEST(PrintFailure, APrintOntoAFullDiskSaysWhyWithItsWindowGone)
{
    shelltest::app();
    const testsupport::SmallDisk disk(64 * 1024);
    if (!disk.unavailable().empty())
        GTEST_SKIP() << disk.unavailable();
    const QString path = QString::fromStdString(disk.file("plan.pdf").string());
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    ManyPagesJob job(400);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    CPrintInfo info;
    WindowsAtMessage prompt;
    const dravik::PromptScope scope(prompt);
    EXPECT_FALSE(dravik::printWithProgress(nullptr, job, printer, info));
    EXPECT_EQ(prompt.texts, QStringList{ path + QStringLiteral(" could not be printed: No space left on device.") });
    EXPECT_EQ(prompt.progressWindowsLeft, 0);
    EXPECT_EQ(contents(path), "earlier");
    EXPECT_EQ(QDir(QString::fromStdString(disk.path().string())).entryList(QDir::Files | QDir::Hidden),
        QStringList{ "plan.pdf" });
}

} // namespace
