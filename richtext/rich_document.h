#pragma once

#include <QList>
#include <QString>

namespace dravik::richtext {

// A colour as the documents and their HTML keep it: red, green, blue.
struct RichColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    bool operator==(const RichColor&) const = default;
};

// The character styles the editors offer, as bits (the values the stored documents were written with).
enum RichEffect : int {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kStrikeOut = 8
};

// The character format of a run of text.
struct RichCharFormat {
    int effects = 0; // RichEffect bits
    int heightTwips = 200; // 20 twips to the point
    RichColor color;
    QString face = QStringLiteral("Arial");
    bool operator==(const RichCharFormat&) const = default;
};

enum class RichAlignment : int {
    Left = 1,
    Right = 2,
    Center = 3,
    Justify = 4
};

// The characters the editor ends a paragraph or a line at: CR, LF, the vertical tab and form feed,
// NEL, and Unicode's line and paragraph separators. No run holds one; text that brings one in is
// split into paragraphs there (a CR right before an LF making one break with it).
bool isParagraphBreak(QChar c);

struct RichRun {
    QString text; // never holds a paragraph break (IsParagraphBreak)
    RichCharFormat format;
    bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
    RichAlignment alignment = RichAlignment::Left;
    bool bullet = false;
    QList<RichRun> runs;
    RichCharFormat endFormat; // the paragraph mark's, and what an empty paragraph types in
    bool operator==(const RichParagraph&) const = default;
    QString text() const;
};

// A formatted text as the editors hold it: paragraphs of runs. Between two paragraphs stands one
// line break, which the plain text spells "\r\n" (the editors count it as two positions).
struct RichDocument {
    QList<RichParagraph> paragraphs;
    bool operator==(const RichDocument&) const = default;

    bool isEmpty() const;
    QString plainText() const; // breaks as "\r\n"
    // Appends text in the given format; "\r\n" and every other paragraph break alone start a new
    // paragraph, which keeps the alignment and bullet of the one before it.
    void append(const QString& text, const RichCharFormat& format);
    // The paragraph the next text goes into (one is made when there is none).
    RichParagraph& lastParagraph();
    // Neighbouring runs of one format become one run, runs without text go, and the mark of a
    // paragraph with text takes its last character's format.
    void normalize();
};

} // namespace dravik::richtext
