// What a print preview hands back when it closes: the memory its job took while it was open returns to
// the system, not only to the allocator, even where blocks made meanwhile live on around it.
#include "shell/print_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace {

using dravik::CPrintInfo;

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A printout whose begin step takes many small blocks, as a large chart's layout does, and whose end
// step frees them; every sixteenth block is handed to `kept`, which outlives the preview, so that the
// freed ones lie between blocks still in use, where the allocator alone never returns them.
class MemoryTakingJob final : public dravik::CPrintJob {
public:
    static constexpr size_t kBlock = 48 * 1024;
    static constexpr int kBlocks = 1600; // 75 MB

    explicit MemoryTakingJob(int blocks = kBlocks)
        : m_blocks(blocks)
    {
    }

    bool OnPreparePrinting(CPrintInfo&) override { return true; }
    void OnBeginPrinting(QPainter&, CPrintInfo& info) override
    {
        for (int i = 0; i < m_blocks; ++i) {
            auto block = std::make_unique<char[]>(kBlock);
            std::memset(block.get(), i, kBlock);
            (i % 16 == 15 ? kept : m_taken).push_back(std::move(block));
        }
        info.maxPage = 3;
        laidOut = true;
    }
    void OnPrint(QPainter& painter, CPrintInfo& info) override
    {
        painter.drawText(info.drawRect, Qt::AlignCenter, QString::number(info.currentPage));
    }
    void OnEndPrinting(CPrintInfo&) override { m_taken.clear(); }

    std::vector<std::unique_ptr<char[]>> kept;
    // The preview is on screen before it lays its job out.
    bool laidOut = false;

private:
    int m_blocks;
    std::vector<std::unique_ptr<char[]>> m_taken;
};

// Opens the preview, notes the resident size once its job is laid out, and closes it.
double previewAndClose(MemoryTakingJob& job)
{
    double whileOpen = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview || !preview->isVisible() || !job.laidOut)
            return;
        poll.stop();
        whileOpen = residentMiB();
        preview->close();
    });
    poll.start();
    dravik::filePrintPreview(nullptr, job, nullptr);
    return whileOpen;
}

TEST(PreviewMemory, ClosingThePreviewGivesTheMemoryOfItsJobBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    shelltest::app();
    // The first preview of the process loads what every later one uses (fonts, the printer's setup).
    MemoryTakingJob first(0);
    previewAndClose(first);

    MemoryTakingJob job;
    const double before = residentMiB();
    const double whileOpen = previewAndClose(job);
    const double after = residentMiB();
    const double taken = double(MemoryTakingJob::kBlock) * MemoryTakingJob::kBlocks / (1024.0 * 1024.0);
    const double kept = taken / 16;
    ASSERT_GT(whileOpen - before, taken * 0.9) << "the job's blocks were resident while the preview was open";
    EXPECT_LT(after - before, kept + taken * 0.3)
        << "before " << before << " MiB, open " << whileOpen << " MiB, after closing " << after << " MiB";
}

} // namespace
