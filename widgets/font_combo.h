#pragma once

#include <QComboBox>
#include <QFont>

namespace dravik {

// A sorted list of the installed scalable fonts, each name shown in its own face (at 9 points). In
// plain mode the owner fills and draws it like any combo box.
class CFontCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFontCombo(QWidget* parent = nullptr, bool plain = false);

    // Switches to font-list mode and (re)fills the list, without duplicates.
    void FillFontList();
    bool isFilled() const { return m_bFilled; }

    // The selected item's index, or -1; only with an item selected is font written.
    int GetSelectedLogFont(QFont* font) const;

private:
    bool m_bPlain;
    bool m_bFilled = false;
};

} // namespace dravik
