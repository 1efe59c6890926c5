/*
 * Keeps one colour button per button id in a hash, through which colours are read and changed. The
 * three task-list colours come from the caller, who fetches them again with colour(), while the
 * chart colours are read from the settings here and written back by storeChartColours().
 */
#include "settings/pref_colors_page.h"

#include <QFormLayout>

#include "settings/color_settings.h"
#include "widgets/color_button.h"

namespace dravik {

namespace {

QColor fromColorRef(int value)
{
    return QColor(ColorSettings::red(value), ColorSettings::green(value), ColorSettings::blue(value));
}

} // namespace

CPropPrefcList::CPropPrefcList(const QColor& newTask, const QColor& openTask, const QColor& closedTask, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Colors"));
    // addButton() casts layout() to this form layout, so it must be installed before the first
    // button is added.
    new QFormLayout(this);
    addButton(kNewTask, QStringLiteral("New Task"), newTask);
    addButton(kOpenTask, QStringLiteral("Incomplete"), openTask);
    addButton(kClosedTask, QStringLiteral("Completed"), closedTask);
    for (const ColorSettings::Entry& entry : ColorSettings::kEntries)
        addButton(entry.buttonId, QString::fromLatin1(entry.label), fromColorRef(ColorSettings::read(entry)));
}

void CPropPrefcList::addButton(int id, const QString& label, const QColor& colour)
{
    auto* button = new CColorButton(this);
    button->setObjectName(QString::number(id));
    button->setFixedSize(60, 20);
    button->setColor(colour);
    // Ids have to differ: a second button under the same id would replace the first in the hash.
    m_buttons.insert(id, button);
    static_cast<QFormLayout*>(layout())->addRow(label, button);
}

QColor CPropPrefcList::colour(int buttonId) const
{
    // An id without a button gives null here and an invalid QColor to the caller.
    const CColorButton* button = m_buttons.value(buttonId);
    return button ? button->color() : QColor();
}

void CPropPrefcList::setColour(int buttonId, const QColor& colour)
{
    if (CColorButton* button = m_buttons.value(buttonId))
        button->setColor(colour);
}

void CPropPrefcList::storeChartColours() const
{
    for (const ColorSettings::Entry& entry : ColorSettings::kEntries) {
        const QColor c = colour(entry.buttonId);
        ColorSettings::write(entry, ColorSettings::colorRef(c.red(), c.green(), c.blue()));
    }
}

} // namespace dravik
