/*
 * Writes a RichDocument as RTF that RtfReader reads back. The body is built first, because the
 * font and colour tables fill up as its runs are written; the header with both tables is then put
 * in front of it. Between runs only the character properties that changed are written, tracked in
 * a Written that lives across paragraphs.
 */
#include "richtext/rtf_writer.h"

#include "serverapi/wire/windows1252.h"

#include <QStringList>

namespace dravik::richtext {

namespace {

// The character properties as last written; unknown before the first run, so it writes them all.
struct Written {
    bool known = false;
    RichCharFormat format;
    int font = 0;
    int color = 0;
};

QString escaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            const std::string ansi = ombrix::utf8ToAnsi(QString(c).toStdString());
            if (ansi.size() == 1 && ansi != "?" && u >= 0x80)
                out += QStringLiteral("\\'%1").arg(static_cast<unsigned char>(ansi[0]), 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        }
    }
    return out;
}

QString alignmentWord(RichAlignment alignment)
{
    switch (alignment) {
    case RichAlignment::Center:
        return QStringLiteral("\\qc");
    case RichAlignment::Right:
        return QStringLiteral("\\qr");
    case RichAlignment::Justify:
        return QStringLiteral("\\qj");
    case RichAlignment::Left:
        // Left needs no word, since the "\pard" before it already resets the alignment.
        break;
    }
    return QString();
}

} // namespace

QString RtfWriter::write(const RichDocument& document)
{
    // Gives an empty string rather than RTF without text; the reader turns that back into a
    // document without text.
    if (document.isEmpty())
        return QString();

    QStringList faces;
    QList<RichColor> colors; // index 0 stands for the automatic colour, which is black
    const auto faceIndex = [&](const QString& face) {
        qsizetype at = faces.indexOf(face);
        if (at < 0) {
            faces.append(face);
            at = faces.size() - 1;
        }
        return static_cast<int>(at);
    };
    const auto colorIndex = [&](const RichColor& color) {
        if (color == RichColor{})
            return 0;
        qsizetype at = colors.indexOf(color);
        if (at < 0) {
            colors.append(color);
            at = colors.size() - 1;
        }
        // Shifted by one because entry 0 is the automatic colour: the first colour stored is
        // "\cf1".
        return static_cast<int>(at) + 1;
    };

    QString body;
    Written written;
    const auto writeFormat = [&](const RichCharFormat& format) {
        const int font = faceIndex(format.face);
        const int color = colorIndex(format.color);
        QString words;
        const auto flag = [&](int effect, const char* on, const char* off) {
            const bool now = (format.effects & effect) != 0;
            if (!written.known || now != ((written.format.effects & effect) != 0))
                words += QString::fromLatin1(now ? on : off);
        };
        if (!written.known || color != written.color)
            words += QStringLiteral("\\cf%1").arg(color);
        flag(kBold, "\\b", "\\b0");
        flag(kItalic, "\\i", "\\i0");
        flag(kUnderline, "\\ul", "\\ulnone");
        flag(kStrikeOut, "\\strike", "\\strike0");
        if (!written.known || font != written.font)
            words += QStringLiteral("\\f%1").arg(font);
        // Compared in half points, as written: 240 and 245 twips both give "\fs24", so going from
        // one to the other writes nothing.
        if (!written.known || format.heightTwips / 10 != written.format.heightTwips / 10)
            words += QStringLiteral("\\fs%1").arg(format.heightTwips / 10);
        // The blank ends the last word and is eaten by the reader. Without any words it would show
        // up as text, so it is left out.
        if (!words.isEmpty())
            body += words + u' ';
        written = Written{ true, format, font, color };
    };

    for (const RichParagraph& para : document.paragraphs) {
        body += QStringLiteral("\\pard");
        if (para.bullet) {
            // Looking up the face here also enters it in the font table, even if no run has used
            // it yet.
            const int font = faceIndex(para.runs.isEmpty() ? para.endFormat.face : para.runs.first().format.face);
            body += QStringLiteral("{\\pntext\\f%1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'b7}}"
                                   "\\fi-360\\li360")
                        .arg(font);
        }
        // The blank ends the paragraph's words, whatever follows them.
        body += alignmentWord(para.alignment) + u' ';
        if (para.runs.isEmpty()) {
            // An empty paragraph still writes its format, which the reader keeps as the
            // paragraph's end format.
            writeFormat(para.endFormat);
        } else {
            for (const RichRun& run : para.runs) {
                writeFormat(run.format);
                body += escaped(run.text);
            }
        }
        body += QStringLiteral("\\par\r\n");
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    // The name is filled in last, so a "%1" inside it isn't taken for a place marker.
    for (qsizetype i = 0; i < faces.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escaped(faces[i]));
    rtf += QStringLiteral("}\r\n");
    if (!colors.isEmpty()) {
        rtf += QStringLiteral("{\\colortbl ;");
        for (const RichColor& c : colors)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red).arg(c.green).arg(c.blue);
        rtf += QStringLiteral("}\r\n");
    }
    rtf += QStringLiteral("\\viewkind4\\uc1") + body + QStringLiteral("}\r\n");
    return rtf;
}

} // namespace dravik::richtext
