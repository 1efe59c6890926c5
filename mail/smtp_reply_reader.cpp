#include "mail/smtp_reply_reader.h"

namespace dravik::mail {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWithCode(const QByteArray& line)
{
    return line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]);
}

// "ddd-" continues a reply; anything else ends it, a line that is no reply line at all too: nothing
// that follows could make it one.
bool isFinalLine(const QByteArray& line)
{
    return !startsWithCode(line) || line.size() == 3 || line[3] != '-';
}

} // namespace

void SmtpReplyReader::append(QByteArrayView bytes)
{
    if (m_broken)
        return;
    // What was read already is dropped first, so the buffer holds no more than what is still unread.
    if (m_lineStart > 0) {
        m_pending.remove(0, m_lineStart);
        m_scanned -= m_lineStart;
        m_lineStart = 0;
    }
    m_pending.append(bytes);
}

SmtpReplyReader::Status SmtpReplyReader::next()
{
    if (m_broken)
        return Status::TooLong;
    for (;;) {
        const qsizetype lf = m_pending.indexOf('\n', m_scanned);
        if (lf < 0) {
            m_scanned = m_pending.size();
            const qsizetype partial = m_scanned - m_lineStart;
            // One more byte than a line may hold: the carriage return of its end.
            if (partial > kMaxLineLength + 1 || m_gatheredBytes + partial > kMaxReplyBytes) {
                m_broken = true;
                return Status::TooLong;
            }
            return Status::NeedMore;
        }
        QByteArray line = m_pending.mid(m_lineStart, lf - m_lineStart);
        if (line.endsWith('\r'))
            line.chop(1);
        m_lineStart = m_scanned = lf + 1;
        if (line.size() > kMaxLineLength || m_gathering.size() >= kMaxLines
            || m_gatheredBytes + line.size() + 2 > kMaxReplyBytes) {
            m_broken = true;
            return Status::TooLong;
        }
        m_gatheredBytes += line.size() + 2;
        m_gathering.append(line);
        if (!isFinalLine(line))
            continue;
        m_lines = std::move(m_gathering);
        m_gathering.clear();
        m_gatheredBytes = 0;
        const QByteArray& first = m_lines.first();
        m_code = startsWithCode(first) ? (first[0] - '0') * 100 + (first[1] - '0') * 10 + (first[2] - '0') : 0;
        return Status::Reply;
    }
}

void SmtpReplyReader::clear()
{
    *this = SmtpReplyReader();
}

} // namespace dravik::mail
