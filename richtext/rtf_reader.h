#pragma once

#include "richtext/rich_document.h"

#include <QString>
#include <QStringView>

namespace dravik::richtext {

// Reads the rich-edit exchange format the project's documents are stored in: fonts, sizes,
// colours, bold, italic, underline, strike-out, alignments and bullets. "\'hh" is a Windows-1252
// byte, "\uN" a UTF-16 unit followed by "\ucN" stand-in characters (skipped). Pictures, binary
// data and groups marked "\*" that aren't understood are skipped. Text that doesn't begin as RTF
// is plain text; RTF that breaks off (a missing brace, groups nested past kMaxDepth) gives what
// was read up to there.
class RtfReader {
public:
    static constexpr int kMaxDepth = 64;

    // defaultFormat: what text without a font, size or colour of its own is typed in.
    static RichDocument read(QStringView rtf, const RichCharFormat& defaultFormat = RichCharFormat{});
    // Whether a text is RTF at all (it starts with "{\rtf", blanks before it allowed).
    static bool looksLikeRtf(QStringView text);
};

} // namespace dravik::richtext
