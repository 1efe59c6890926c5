#pragma once

#include "platform/workbook/workbook_reader.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <optional>

class QPushButton;

namespace dravik {

// The window of a workbook being read in the background. A workbook (.xlsx or .xls) is read by the
// reader program, which a crafted or a large file can keep busy up to its limits: meanwhile the
// program's windows go on answering, this window tells which file is being read, and Cancel ends
// the reader at once.
class CWorkbookReading : public QDialog {
    Q_OBJECT
public:
    // A read over sooner than this shows no window.
    static constexpr int kShowAfterMs = 300;

    explicit CWorkbookReading(QWidget* parent = nullptr);

    // The first sheet of path, read with the reader program xlsReader. Returns
    // when the read has ended or was cancelled (then cancelled() holds and error is left alone).
    std::optional<workbook::Sheet> read(
        const QString& path, const workbook::ReadLimits& limits, const QString& xlsReader, QString* error);

    bool cancelled() const { return m_cancelled; }
    QPushButton* cancelButton() const { return m_cancel; }
    // A read is running somewhere: the commands that would start another wait for it.
    static bool busy();

private:
    QPushButton* m_cancel;
    QTimer m_showTimer;
    bool m_cancelled = false;
};

} // namespace dravik
