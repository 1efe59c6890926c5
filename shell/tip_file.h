#pragma once

#include <QFile>
#include <QString>

namespace dravik {

// The tips file "tips.txt": one tip per line; lines that start with a blank, a tab, a line end or
// ';' are skipped. Reading goes round: after the last tip comes the first again.
class TipFile {
public:
    static constexpr int kMaxLine = 999;

    explicit TipFile(const QString& path);

    bool isOpen() const { return m_file.isOpen(); }
    // The file's modification time as the C library's ctime text, without the line end.
    QString timeStamp() const;
    bool seek(qint64 pos);
    qint64 pos() const { return m_file.pos(); }

    // The next usable line from the current position, going back to the start at the end of the
    // file. Empty when a whole pass finds no usable line. seekFailed tells a failed rewind.
    QString nextTip(bool* seekFailed = nullptr);

private:
    static bool isUsable(const QByteArray& line);
    QString m_path; // the file opened by its descriptor keeps no name of its own
    QFile m_file;
};

} // namespace dravik
