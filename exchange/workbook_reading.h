#pragma once

#include "platform/workbook/workbook_reader.h"

#include <QString>

#include <optional>

class QWidget;

namespace dravik {

class CProgressDlg;

// A workbook (.xlsx or .xls) read in the background. It is read by the reader program, which a crafted
// or a large file can keep busy up to its limits: meanwhile the program's windows go on answering, the
// shared waiting window (CProgressDlg's cancellable form, not modal here) tells which file is being
// read once the read outlasts a moment, and its Cancel ends the reader at once.
class CWorkbookReading {
public:
    // A read over sooner than this shows no window; a longer one has its window up within a fifth of
    // a second of the command.
    static constexpr int kShowAfterMs = 150;

    explicit CWorkbookReading(QWidget* parent = nullptr);
    ~CWorkbookReading();
    CWorkbookReading(const CWorkbookReading&) = delete;
    CWorkbookReading& operator=(const CWorkbookReading&) = delete;

    // The first sheet of path, read with the reader program xlsReader. Returns
    // when the read has ended or was cancelled (then cancelled() holds and error is left alone).
    std::optional<workbook::Sheet> read(
        const QString& path, const workbook::ReadLimits& limits, const QString& xlsReader, QString* error);

    bool cancelled() const { return m_cancelled; }
    // A read is running somewhere: the commands that would start another wait for it.
    static bool busy();

private:
    QWidget* m_parent;
    bool m_cancelled = false;
};

} // namespace dravik
