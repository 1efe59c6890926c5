#include "settings/pref_colors_page.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>

#include "settings/color_settings.h"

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
    new QFormLayout(this);
    addButton(kNewTask, QStringLiteral("New Task"), newTask);
    addButton(kOpenTask, QStringLiteral("Incomplete"), openTask);
    addButton(kClosedTask, QStringLiteral("Completed"), closedTask);
    for (const ColorSettings::Entry& entry : ColorSettings::kEntries)
        addButton(entry.buttonId, QString::fromLatin1(entry.label), fromColorRef(ColorSettings::read(entry)));
}

void CPropPrefcList::addButton(int id, const QString& label, const QColor& colour)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::number(id));
    button->setFixedSize(60, 20);
    m_buttons.insert(id, button);
    setColour(id, colour);
    connect(button, &QPushButton::clicked, this, [this, id] { choose(id); });
    static_cast<QFormLayout*>(layout())->addRow(label, button);
}

void CPropPrefcList::setColour(int buttonId, const QColor& colour)
{
    QPushButton* button = m_buttons.value(buttonId);
    if (!button)
        return;
    m_colours.insert(buttonId, colour);
    QPixmap swatch(44, 12);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

void CPropPrefcList::choose(int id)
{
    const QColor chosen
        = QColorDialog::getColor(m_colours.value(id), this, QString(), QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        setColour(id, chosen);
}

void CPropPrefcList::StoreChartColours() const
{
    for (const ColorSettings::Entry& entry : ColorSettings::kEntries) {
        const QColor c = m_colours.value(entry.buttonId);
        ColorSettings::write(entry, ColorSettings::colorRef(c.red(), c.green(), c.blue()));
    }
}

} // namespace dravik
