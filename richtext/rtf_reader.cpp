/*
 * Turns RTF text into a RichDocument in a single pass over tokens, with a stack of group states.
 * Text that begins as RTF goes to a Parser, whose run() pulls tokens from next() and hands them to
 * word(), symbol() and text(). An opening brace copies the top GroupState and a closing one drops
 * it, so character formatting ends with its group, while alignment and bullet belong to the Parser
 * and outlast the brace. Characters gather in m_pending until flush() makes them a run. Fonts and
 * colours are looked up as text is read, so their tables must come before it.
 */
#include "richtext/rtf_reader.h"

#include "serverapi/wire/windows1252.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace dravik::richtext {

namespace {

// Where the characters of a group go. A nested group starts with its parent's destination, so what
// lies inside a skipped group is skipped too, unless a word of its own changes that.
enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Numbering // a "\pn" group: only tells whether the paragraph is a bulleted one
};

// What a group keeps and gives back when it ends.
struct GroupState {
    Destination destination = Destination::Text;
    int effects = 0;
    int halfPoints = 0; // 0: the default size
    int font = -1; // -1: the default font
    int color = 0; // 0: automatic
    int skipAfterUnicode = 1;
};

// param is the number after a Word (empty when there is none) or the byte of a Hex, which next()
// always sets; c is filled for Char and Symbol. A Token left as constructed means the end of the
// input.
struct Token {
    enum Kind {
        End,
        Open,
        Close,
        Word,
        Symbol,
        Hex,
        Char
    } kind = End;
    QString word;
    std::optional<int> param;
    QChar c;
};

class Parser {
public:
    Parser(QStringView rtf, const RichCharFormat& defaultFormat)
        : m_rtf(rtf)
        , m_default(defaultFormat)
    {
    }

    RichDocument run()
    {
        Token t = next();
        if (t.kind != Token::Open)
            return m_document;
        m_stack.append(GroupState{});
        while (!m_stack.isEmpty()) {
            t = next();
            if (t.kind == Token::End)
                break; // broken off: keep what was read
            // A "\*" counts only for the word that follows it; a brace, a character or a byte in
            // between cancels it.
            if (t.kind != Token::Symbol && t.kind != Token::Word)
                m_starGroup = false;
            // Only text can continue a CR: "\'0d\'0a" is one break, but a brace or another word
            // between the two makes the LF a break of its own.
            if (t.kind != Token::Hex && t.kind != Token::Char && !(t.kind == Token::Word && t.word == u"u"))
                m_afterCr = false;
            switch (t.kind) {
            case Token::Open:
                m_unicodeSkip = 0;
                // The outermost group counts as the first, so the 65th open one stops the reading.
                // Emptying the stack ends the loop, and the flush after it still keeps the pending
                // text.
                if (m_stack.size() >= RtfReader::kMaxDepth) {
                    m_stack.clear();
                    break;
                }
                m_stack.append(m_stack.last());
                break;
            case Token::Close:
                m_unicodeSkip = 0;
                closeGroup();
                break;
            case Token::Word:
                word(t);
                break;
            case Token::Symbol:
                symbol(t.c);
                break;
            case Token::Hex:
                // Each byte is converted by itself, which works because Windows-1252 has one byte
                // per character: "\'e9" becomes "é".
                text(QString::fromStdString(ombrix::ansiToUtf8(std::string(1, static_cast<char>(*t.param)))));
                break;
            case Token::Char:
                text(QString(t.c));
                break;
            case Token::End:
                break;
            }
        }
        // Needed when the input broke off or was nested too deep; after a normal closing brace the
        // pending text is already a run.
        flush();
        // The last "\par" is the document's own end, not an empty paragraph after it.
        if (m_endedWithPar && m_document.paragraphs.size() > 1 && m_document.paragraphs.last().runs.isEmpty())
            m_document.paragraphs.removeLast();
        m_document.normalize();
        return m_document;
    }

private:
    Token next()
    {
        Token t;
        // Raw line breaks are only layout in RTF; a real one arrives as a word or an escaped
        // character.
        while (m_at < m_rtf.size() && (m_rtf[m_at] == u'\r' || m_rtf[m_at] == u'\n'))
            ++m_at;
        if (m_at >= m_rtf.size())
            return t;
        const QChar c = m_rtf[m_at++];
        if (c == u'{') {
            t.kind = Token::Open;
        } else if (c == u'}') {
            t.kind = Token::Close;
        } else if (c != u'\\') {
            t.kind = Token::Char;
            t.c = c;
        } else if (m_at >= m_rtf.size()) {
            t.kind = Token::End;
        } else if (m_rtf[m_at].isLetter() && m_rtf[m_at].unicode() < 0x80) {
            // "\fs24 Hi" gives the word "fs" with 24; the blank is eaten, so the text starts at
            // "H".
            t.kind = Token::Word;
            while (m_at < m_rtf.size() && m_rtf[m_at].unicode() < 0x80 && m_rtf[m_at].isLetter())
                t.word += m_rtf[m_at++];
            qsizetype digitsFrom = m_at;
            if (m_at < m_rtf.size() && m_rtf[m_at] == u'-')
                ++m_at;
            // At most ten characters, the sign included, belong to the number; a value too large
            // for an int comes out of toInt() as 0.
            while (
                m_at < m_rtf.size() && m_rtf[m_at].isDigit() && m_rtf[m_at].unicode() < 0x80 && m_at - digitsFrom < 10)
                ++m_at;
            // A minus without digits is no number: m_at goes back to it, so "\b-x" still shows
            // "-x".
            if (m_at > digitsFrom && !(m_at == digitsFrom + 1 && m_rtf[digitsFrom] == u'-'))
                t.param = m_rtf.mid(digitsFrom, m_at - digitsFrom).toInt();
            else
                m_at = digitsFrom;
            if (m_at < m_rtf.size() && m_rtf[m_at] == u' ')
                ++m_at; // the blank that ends a word is part of it
        } else if (m_rtf[m_at] == u'\'') {
            ++m_at;
            bool ok = false;
            const int byte = m_rtf.mid(m_at, 2).toInt(&ok, 16);
            // One digit at the very end of the input would also convert, hence the length check. A
            // failed pair becomes a Symbol that shows nothing, and what follows the quote is read
            // as ordinary text.
            if (ok && m_at + 2 <= m_rtf.size()) {
                m_at += 2;
                t.kind = Token::Hex;
                t.param = byte;
            } else {
                t.kind = Token::Symbol;
                t.c = u'\'';
            }
        } else {
            t.kind = Token::Symbol;
            t.c = m_rtf[m_at++];
        }
        return t;
    }

    GroupState& state() { return m_stack.last(); }

    // The pending run keeps the format of the group that ends, because text() stored it along with
    // the characters; the end format set by flush() is that of the group outside.
    void closeGroup()
    {
        const GroupState ending = m_stack.takeLast();
        // Stores an entry closed by its brace without a ";". After a ";" the number is already -1,
        // so no entry is stored twice.
        if (ending.destination == Destination::FontTable && m_fontNumber >= 0 && !m_fontName.trimmed().isEmpty())
            endFontEntry();
        if (ending.destination == Destination::Text)
            flush();
    }

    // Characters still owed to a "\uN" as its stand-in are dropped, one per character or word.
    bool swallowedByUnicode()
    {
        if (m_unicodeSkip <= 0)
            return false;
        --m_unicodeSkip;
        return true;
    }

    void word(const Token& t)
    {
        const QString& w = t.word;
        // A missing number counts as 1, so "\b" switches bold on and "\b0" switches it off.
        const int p = t.param.value_or(1);
        const bool starred = std::exchange(m_starGroup, false);
        if (w != u"u" && swallowedByUnicode())
            return;
        // Refers to the top of m_stack, so it is valid only while no group is opened or closed;
        // nothing called from here does either.
        GroupState& s = state();

        if (w == u"fonttbl") {
            s.destination = Destination::FontTable;
            return;
        }
        if (w == u"colortbl") {
            s.destination = Destination::ColorTable;
            m_colorEntry = RichColor{};
            return;
        }
        // Has to come before the check for starred: "{\*\pn" carries the star and would otherwise
        // be skipped whole, together with its bullet mark.
        if (w == u"pn" || w == u"pntext" || w == u"listtext") {
            if (w == u"pn") {
                s.destination = Destination::Numbering;
            } else {
                s.destination = Destination::Skip;
                // The text of a bullet belongs to the paragraph's numbering, not to its text.
                m_paragraphBullet = true;
            }
            return;
        }
        if (starred) {
            // A "\*" group the reader doesn't know is skipped whole.
            s.destination = Destination::Skip;
            return;
        }
        static const QStringList kSkipped = { QStringLiteral("pict"), QStringLiteral("object"),
            QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("header"), QStringLiteral("footer"),
            QStringLiteral("headerl"), QStringLiteral("headerr"), QStringLiteral("footerl"), QStringLiteral("footerr"),
            QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("fldinst"),
            QStringLiteral("footnote"), QStringLiteral("themedata"), QStringLiteral("colorschememapping"),
            QStringLiteral("latentstyles"), QStringLiteral("rsidtbl"), QStringLiteral("xmlnstbl"),
            QStringLiteral("datastore"), QStringLiteral("generator"), QStringLiteral("mmathPr") };
        // Only the group holding the word changes its destination, so text after its closing brace
        // is read again.
        if (kSkipped.contains(w)) {
            s.destination = Destination::Skip;
            return;
        }
        // Handled before the return for skipped groups, because the data may sit inside a picture,
        // where a byte that looks like a brace would open or close a group. next() has already
        // eaten the blank after the number.
        if (w == u"bin") {
            // Binary data: its length in bytes follows the word, the bytes are skipped unread.
            m_at = std::min<qsizetype>(m_rtf.size(), m_at + std::max(0, t.param.value_or(0)));
            return;
        }
        if (w == u"u") {
            // In the font table too: a face outside the code page is written this way.
            if (swallowedByUnicode())
                return;
            int unit = t.param.value_or(0);
            if (unit < 0)
                unit += 65536;
            text(QString(QChar(static_cast<char16_t>(unit & 0xFFFF))));
            // Set after the call, or text() would swallow the very character it was given.
            m_unicodeSkip = s.skipAfterUnicode;
            return;
        }
        if (s.destination == Destination::Numbering) {
            if (w == u"pnlvlblt")
                m_paragraphBullet = true;
            return;
        }
        // In this table "\f" names the entry being defined, not the font of the text, so it must
        // not reach the character words below.
        if (s.destination == Destination::FontTable) {
            if (w == u"f")
                m_fontNumber = p;
            else if (w == u"tab")
                text(QStringLiteral("\t"));
            return;
        }
        if (s.destination == Destination::ColorTable) {
            if (w == u"red")
                m_colorEntry.red = static_cast<quint8>(std::clamp(p, 0, 255));
            else if (w == u"green")
                m_colorEntry.green = static_cast<quint8>(std::clamp(p, 0, 255));
            else if (w == u"blue")
                m_colorEntry.blue = static_cast<quint8>(std::clamp(p, 0, 255));
            return;
        }
        if (s.destination == Destination::Skip)
            return;

        // Pending text must become a run before the state changes: text() renews m_pendingFormat
        // with each character, so text left unflushed would take on the new format.
        const auto setEffect = [&](int effect, bool on) {
            flush();
            s.effects = on ? (s.effects | effect) : (s.effects & ~effect);
        };
        if (w == u"b")
            setEffect(kBold, p != 0);
        else if (w == u"i")
            setEffect(kItalic, p != 0);
        else if (w == u"ul")
            setEffect(kUnderline, p != 0);
        else if (w == u"ulnone")
            setEffect(kUnderline, false);
        else if (w == u"strike")
            setEffect(kStrikeOut, p != 0);
        else if (w == u"f") {
            flush();
            s.font = p;
        } else if (w == u"fs") {
            flush();
            // A half point is 10 twips, so "\fs24" ends up as 240 twips (12 points), and the limit
            // of 3276 as 32760, still within a signed 16-bit number.
            s.halfPoints = std::clamp(p, 0, 3276);
        } else if (w == u"cf") {
            flush();
            // Stored unchecked; currentFormat() falls back to the default colour for a number
            // outside the table.
            s.color = p;
        } else if (w == u"plain") {
            flush();
            s.effects = 0;
            s.halfPoints = 0;
            s.font = -1;
            s.color = 0;
        } else if (w == u"deff") {
            m_defaultFont = p;
        } else if (w == u"uc") {
            s.skipAfterUnicode = std::clamp(p, 0, 10);
        } else if (w == u"pard") {
            flush();
            m_alignment = RichAlignment::Left;
            m_paragraphBullet = false;
        } else if (w == u"ql") {
            // No flush is needed for an alignment: it belongs to the whole paragraph, and the
            // value that counts is the one at its last flush. It carries over to later paragraphs
            // until "\pard" or another alignment word.
            m_alignment = RichAlignment::Left;
        } else if (w == u"qc") {
            m_alignment = RichAlignment::Center;
        } else if (w == u"qr") {
            m_alignment = RichAlignment::Right;
        } else if (w == u"qj") {
            m_alignment = RichAlignment::Justify;
        } else if (w == u"ls" || w == u"pnlvlblt") {
            m_paragraphBullet = true;
        } else if (w == u"par" || w == u"line") {
            // "\line" is not told apart from "\par": both start a new paragraph with the same
            // alignment and bullet.
            paragraphEnd();
        } else if (w == u"tab") {
            text(QStringLiteral("\t"));
        } else if (w == u"emdash") {
            text(QString(QChar(0x2014)));
        } else if (w == u"endash") {
            text(QString(QChar(0x2013)));
        } else if (w == u"bullet") {
            text(QString(QChar(0x2022)));
        } else if (w == u"lquote") {
            text(QString(QChar(0x2018)));
        } else if (w == u"rquote") {
            text(QString(QChar(0x2019)));
        } else if (w == u"ldblquote") {
            text(QString(QChar(0x201C)));
        } else if (w == u"rdblquote") {
            text(QString(QChar(0x201D)));
        }
        // Any other word changes nothing the documents keep.
    }

    void symbol(QChar c)
    {
        if (c == u'*') {
            m_starGroup = true;
            return;
        }
        if (swallowedByUnicode())
            return;
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            text(QString(c));
            break;
        case u'~':
            text(QStringLiteral(" "));
            break;
        case u'_':
            text(QStringLiteral("-"));
            break;
        case u'\t':
            text(QStringLiteral("\t"));
            break;
        default:
            break; // "\-" and the like: nothing to show
        }
    }

    void text(const QString& chars)
    {
        if (m_stack.isEmpty())
            return;
        if (chars.size() == 1 && m_unicodeSkip > 0 && swallowedByUnicode())
            return;
        m_endedWithPar = false;
        switch (state().destination) {
        case Destination::Text:
            // A break that came in as text ("\'0d", "\u8233") ends the paragraph as "\par" does,
            // since a run holds no break; CR then LF is one break.
            for (QChar c : chars) {
                const bool lfAfterCr = c == u'\n' && std::exchange(m_afterCr, false);
                m_afterCr = c == u'\r';
                if (lfAfterCr)
                    continue;
                if (isParagraphBreak(c)) {
                    paragraphEnd();
                } else {
                    m_pending += c;
                    m_pendingFormat = currentFormat();
                }
            }
            // A break inside chars sets the flag again; characters pending after it mean that the
            // new paragraph isn't empty.
            if (!m_pending.isEmpty())
                m_endedWithPar = false;
            return;
        case Destination::FontTable:
            for (QChar c : chars) {
                if (c == u';')
                    endFontEntry();
                else
                    m_fontName += c;
            }
            break;
        case Destination::ColorTable:
            // Only the ";" matters here. "{\colortbl ;\red255\green0\blue0;}" stores an empty
            // entry 0 and red as entry 1, which "\cf1" then picks.
            for (QChar c : chars)
                if (c == u';') {
                    m_colors.append(m_colorEntry);
                    m_colorEntry = RichColor{};
                }
            break;
        default:
            break;
        }
    }

    // Inserting replaces an earlier entry of the same number. With the number back at -1, a name
    // that follows without its own "\f" is dropped.
    void endFontEntry()
    {
        if (m_fontNumber >= 0)
            m_fonts.insert(m_fontNumber, m_fontName.trimmed());
        m_fontName.clear();
        m_fontNumber = -1;
    }

    // Starts from the default format and overrides what the group sets. The effects are the
    // exception: they come from the group alone, so a bold default doesn't make the text bold.
    RichCharFormat currentFormat() const
    {
        const GroupState& s = m_stack.last();
        RichCharFormat f = m_default;
        f.effects = s.effects;
        if (s.halfPoints > 0)
            f.heightTwips = s.halfPoints * 10;
        // Falls back in steps: the group's font, then the "\deff" font, then the default face if
        // the table has no name for the number.
        const int font = s.font >= 0 ? s.font : m_defaultFont;
        if (const auto it = m_fonts.constFind(font); it != m_fonts.constEnd() && !it->isEmpty())
            f.face = *it;
        // Entry 0 of the colour table is the automatic colour.
        if (s.color > 0 && s.color < m_colors.size())
            f.color = m_colors[s.color];
        else
            f.color = m_default.color;
        return f;
    }

    // Writes alignment and bullet to the open paragraph on each call, even without pending text,
    // so the last call before the paragraph ends decides them.
    void flush()
    {
        RichParagraph& para = m_document.lastParagraph();
        para.alignment = m_alignment;
        para.bullet = m_paragraphBullet;
        if (!m_pending.isEmpty()) {
            para.runs.append(RichRun{ m_pending, m_pendingFormat });
            m_pending.clear();
        }
        // Needs an open group to take the format from; once the outermost group is closed, the end
        // format set earlier stays.
        if (!m_stack.isEmpty() && state().destination == Destination::Text)
            para.endFormat = currentFormat();
    }

    // The next paragraph is added at once, before it has any text, which is why run() may have to
    // remove an empty one at the end. Needs an open group, since currentFormat() reads the top of
    // the stack.
    void paragraphEnd()
    {
        flush();
        RichParagraph next;
        next.alignment = m_alignment;
        next.bullet = m_paragraphBullet;
        next.endFormat = currentFormat();
        m_document.paragraphs.append(next);
        m_endedWithPar = true;
    }

    QStringView m_rtf;
    qsizetype m_at = 0;
    RichCharFormat m_default;
    QList<GroupState> m_stack;
    RichDocument m_document;
    QString m_pending;
    // The format shared by all characters in m_pending.
    RichCharFormat m_pendingFormat;
    RichAlignment m_alignment = RichAlignment::Left;
    bool m_paragraphBullet = false;
    bool m_starGroup = false;
    bool m_endedWithPar = false;
    bool m_afterCr = false; // the last text was a CR, which an LF right after it joins
    int m_unicodeSkip = 0;
    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    // The font table entry being read; -1 while there is none.
    int m_fontNumber = -1;
    QString m_fontName;
    QList<RichColor> m_colors;
    RichColor m_colorEntry;
};

} // namespace

bool RtfReader::looksLikeRtf(QStringView text)
{
    return text.trimmed().startsWith(u"{\\rtf");
}

RichDocument RtfReader::read(QStringView rtf, const RichCharFormat& defaultFormat)
{
    if (!looksLikeRtf(rtf)) {
        RichDocument plain;
        if (!rtf.isEmpty())
            plain.append(rtf.toString(), defaultFormat);
        plain.normalize();
        return plain;
    }
    // Blanks before the brace are cut off, because run() gives up unless its first token is an
    // opening brace.
    const qsizetype start = rtf.indexOf(u'{');
    return Parser(rtf.mid(start), defaultFormat).run();
}

} // namespace dravik::richtext
