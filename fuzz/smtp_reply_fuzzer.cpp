// The SMTP reply reader against whatever a server may send: it never fails, never holds a reply
// beyond its caps, and reads the same replies however the bytes are split into reads.
#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "mail/smtp_reply_reader.h"

namespace {

using dravik::mail::SmtpReplyReader;

struct Read {
    SmtpReplyReader::Status status;
    int code;
    QList<QByteArray> lines;
    bool operator==(const Read&) const = default;
};

// Everything the reader gives, the bytes fed in pieces of the sizes given (cycled); 0 means whole.
QList<Read> readAll(const QByteArray& bytes, const QByteArray& sizes)
{
    SmtpReplyReader reader;
    QList<Read> reads;
    qsizetype at = 0;
    qsizetype turn = 0;
    while (at < bytes.size()) {
        const qsizetype size
            = sizes.isEmpty() ? bytes.size() : 1 + static_cast<unsigned char>(sizes[turn++ % sizes.size()]);
        reader.append(QByteArrayView(bytes.constData() + at, std::min(size, bytes.size() - at)));
        at += size;
        for (;;) {
            const SmtpReplyReader::Status status = reader.next();
            if (status == SmtpReplyReader::Status::NeedMore)
                break;
            if (status == SmtpReplyReader::Status::TooLong) {
                reads.append({ status, 0, {} });
                return reads;
            }
            FUZZ_CHECK(!reader.lines().isEmpty());
            FUZZ_CHECK(reader.lines().size() <= SmtpReplyReader::kMaxLines);
            qsizetype total = 0;
            for (const QByteArray& line : reader.lines()) {
                FUZZ_CHECK(line.size() <= SmtpReplyReader::kMaxLineLength);
                FUZZ_CHECK(!line.contains('\n'));
                total += line.size() + 2;
            }
            FUZZ_CHECK(total <= SmtpReplyReader::kMaxReplyBytes);
            FUZZ_CHECK(reader.code() >= 0 && reader.code() <= 999);
            reads.append({ status, reader.code(), reader.lines() });
        }
    }
    return reads;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first bytes, up to the first NUL, give the sizes of the reads; the rest is the server's.
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray sizes = nul < 0 ? QByteArray() : input.left(nul);
    const QByteArray bytes = nul < 0 ? input : input.mid(nul + 1);
    const QList<Read> whole = readAll(bytes, {});
    const QList<Read> pieces = readAll(bytes, sizes.isEmpty() ? QByteArray(1, '\0') : sizes);
    FUZZ_CHECK(whole == pieces);
    return 0;
}
