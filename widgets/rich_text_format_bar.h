#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QToolButton;

namespace dravik {

class CColorButton;
class CFontCombo;
class CRtfEditCtrl;

// The formatting bar above a formatted-text box: bold, italic, underline and strike-out (with their
// indicators), font, size, colour and paragraph alignment, Ctrl+B/I/U/S, and the box's context menu
// of Cut, Copy, Paste and Select All. The hosting dialog places the bar and its box and loads and
// saves the document itself.
class RichTextFormatBar : public QWidget {
    Q_OBJECT
public:
    enum Style {
        kBold,
        kItalic,
        kUnderline,
        kStrikeOut
    };
    // Control ids, the same in every dialog that hosts the bar.
    static constexpr int kEditId = 1269;
    static constexpr int kBoldId = 1263, kItalicId = 1264, kUnderlineId = 1265, kStrikeOutId = 1277;
    static constexpr int kFontId = 1272, kSizeId = 1271, kColorId = 1270;
    static constexpr int kLeftId = 1289, kCenterId = 1290, kRightId = 1291;
    static constexpr int kBoldLabelId = 1275, kItalicLabelId = 1274, kStrikeOutLabelId = 1278, kUnderlineLabelId = 1273;

    RichTextFormatBar(CRtfEditCtrl* editor, QWidget* parent = nullptr);

    // Run by the hosting dialog when it opens, before it loads the document: Arial, 10 points,
    // black, all four styles off.
    void prepare();

    void toggleStyle(Style style);
    void applyFace(const QString& face);
    void applySize(int points);
    void applyColor(const QColor& color);
    void applyAlignment(Qt::Alignment alignment);

    bool styleFlag(Style style) const { return m_flags[style]; }
    CRtfEditCtrl* editor() const { return m_editor; }
    QToolButton* styleButton(Style style) const { return m_styleButtons[style]; }
    QLabel* indicator(Style style) const { return m_indicators[style]; }
    CFontCombo* fontBox() const { return m_fontBox; }
    QComboBox* sizeBox() const { return m_sizeBox; }
    CColorButton* colorButton() const { return m_colorButton; }
    QToolButton* alignButton(Qt::Alignment alignment) const;

    // A widget whose keys the bar should see first (the hosting dialog's other controls).
    void watchKeys(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSelectionChanged();
    void setFlag(Style style, bool on);
    void showContextMenu(const QPoint& at);
    void afterCharacterStep();

    CRtfEditCtrl* m_editor;
    std::array<QToolButton*, 4> m_styleButtons{};
    std::array<QLabel*, 4> m_indicators{};
    std::array<bool, 4> m_flags{};
    CFontCombo* m_fontBox;
    QComboBox* m_sizeBox;
    CColorButton* m_colorButton;
    QToolButton* m_left;
    QToolButton* m_center;
    QToolButton* m_right;
    bool m_bInitialising = false;
};

} // namespace dravik
