/*
 * Fills a combo box with font families and keeps each one's QFont in the item, so a selection can
 * be read back as a font without parsing its name.
 */
#include "widgets/font_combo.h"

#include <QFontDatabase>

namespace dravik {

CFontCombo::CFontCombo(QWidget* parent, bool plain)
    : QComboBox(parent)
    , m_bPlain(plain)
{
    if (!m_bPlain)
        FillFontList();
}

void CFontCombo::FillFontList()
{
    m_bPlain = false;
    // Clearing and refilling would otherwise send index changes to the owner.
    const QSignalBlocker quiet(this);
    clear();
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        // Only outline fonts: bitmap faces don't scale to the sizes the editors offer.
        if (!QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        if (!families.contains(family))
            families.append(family);
    }
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families) {
        QFont face(family);
        face.setPointSize(9);
        // The font is stored twice: as user data for GetSelectedLogFont(), and under FontRole for
        // drawing the name.
        addItem(family, face);
        setItemData(count() - 1, face, Qt::FontRole);
    }
    m_bFilled = true;
}

int CFontCombo::GetSelectedLogFont(QFont* font) const
{
    const int index = currentIndex();
    if (index >= 0 && font)
        *font = itemData(index).value<QFont>();
    return index;
}

} // namespace dravik
