#include "mail/mail_encoding.h"

#include <QStringList>

#include <algorithm>

namespace dravik::mail::mailencoding {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool isLiteral(unsigned char c)
{
    return (c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t';
}

// One line of the text (without its line end) in quoted-printable form, soft-broken.
void encodeLine(const char* begin, const char* end, QByteArray& out)
{
    int column = 0;
    for (const char* p = begin; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const bool last = p + 1 == end;
        // A blank at the end of a line would be dropped by a mail relay: it is written as =XX.
        const bool literal = isLiteral(c) && !(last && (c == ' ' || c == '\t'));
        const int width = literal ? 1 : 3;
        // Leave room for the "=" of a soft break unless this is the line's last character.
        const int limit = last ? kMaxEncodedLine : kMaxEncodedLine - 1;
        if (column + width > limit) {
            out += "=\r\n";
            column = 0;
        }
        if (literal) {
            out += char(c);
        } else {
            out += '=';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        column += width;
    }
}

} // namespace

bool isPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != u'\t'))
            return false;
    return true;
}

QByteArray quotedPrintable(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8 + 16);
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start <= size) {
        qsizetype end = bytes.indexOf("\r\n", start);
        const bool lastLine = end < 0;
        if (lastLine)
            end = size;
        encodeLine(data + start, data + end, out);
        if (lastLine)
            break;
        out += "\r\n";
        start = end + 2;
    }
    return out;
}

QString headerText(const QString& text, int used)
{
    // Plain ASCII goes as it is while its line stays within what SMTP carries.
    constexpr qsizetype kMaxSmtpLine = 998;
    if (isPlainAscii(text) && used + text.size() <= kMaxSmtpLine)
        return text;
    // A word is "=?UTF-8?B?", Base64 and "?=", at most 75 characters, and no line that holds one is
    // longer than 76: the first shares its line with the header's name, the others follow a blank.
    constexpr int kFrame = 12;
    constexpr int kMaxWord = 75;
    constexpr int kMaxLine = 76;
    QStringList words;
    QByteArray chunk;
    int room = std::min(kMaxWord, kMaxLine - used) - kFrame;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
        chunk.clear();
        room = kMaxWord - kFrame;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            n = 2;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        const qsizetype encoded = (chunk.size() + bytes.size() + 2) / 3 * 4;
        if (encoded > room)
            flush();
        chunk += bytes;
    }
    flush();
    return words.join(QStringLiteral("\r\n "));
}

} // namespace dravik::mail::mailencoding
