#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace dravik::mail {

// Gathers an SMTP server's replies from the bytes as they arrive, however they are split: a reply is
// its lines up to the first one that is not "ddd-" continued. A server may not make the client hold
// more than the caps: a line longer than kMaxLineLength, a reply of more than kMaxLines lines or
// kMaxReplyBytes bytes ends the conversation. Work is linear in the bytes fed.
class SmtpReplyReader {
public:
    static constexpr qsizetype kMaxLineLength = 2048;
    static constexpr int kMaxLines = 64;
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024;

    enum class Status {
        NeedMore, // no whole reply yet
        Reply, // a whole reply was taken: code() and lines() describe it
        TooLong, // the server broke a cap: nothing more is read
    };

    void append(QByteArrayView bytes);
    // Takes the next whole reply out of what was fed, if there is one.
    Status next();

    // The reply's code, read from the first three characters of its first line (0 when they are not
    // digits), and its lines without their line ends.
    int code() const { return m_code; }
    const QList<QByteArray>& lines() const { return m_lines; }
    bool broken() const { return m_broken; }
    void clear();

private:
    QByteArray m_pending;
    qsizetype m_scanned = 0; // bytes of m_pending already searched for a line end
    qsizetype m_lineStart = 0; // where the line being read starts in m_pending
    QList<QByteArray> m_gathering; // the lines of the reply being read
    qsizetype m_gatheredBytes = 0;
    QList<QByteArray> m_lines;
    int m_code = 0;
    bool m_broken = false;
};

} // namespace dravik::mail
