#include "tests/app/fit_check.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

namespace apptest {

namespace {

// A menu or button text as it shows: "&&" is an ampersand, a single "&" marks the mnemonic.
QString shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QString describe(const QWidget& w, const QString& text, int needs, int has)
{
    return QStringLiteral("%1 %2: \"%3\" (needs %4, has %5)")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(), text)
        .arg(needs)
        .arg(has);
}

// Whether a widget shows on screen when its window does.
bool showing(const QWidget& w, const QWidget& root)
{
    return w.isVisibleTo(&root) && w.width() > 0;
}

} // namespace

QStringList cutTexts(const QWidget& root)
{
    QStringList cut;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!showing(*label, root) || label->wordWrap() || label->text().isEmpty())
            continue;
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        // Several lines: the widest one.
        int needs = 0;
        for (const QString& line : shown(label->text()).split(u'\n'))
            needs = qMax(needs, label->fontMetrics().horizontalAdvance(line));
        const int has = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        if (needs > has)
            cut << describe(*label, label->text(), needs, has);
    }
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (!showing(*button, root) || button->text().isEmpty())
            continue;
        int needs = 0;
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
            needs = button->sizeHint().width();
        else if (qobject_cast<const QPushButton*>(button))
            needs = button->fontMetrics().horizontalAdvance(shown(button->text())) + 6
                + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        else
            continue;
        if (needs > button->width())
            cut << describe(*button, button->text(), needs, button->width());
    }
    for (const QGroupBox* box : root.findChildren<QGroupBox*>()) {
        if (!showing(*box, root) || box->title().isEmpty())
            continue;
        const int needs = box->fontMetrics().horizontalAdvance(shown(box->title())) + 16;
        if (needs > box->width())
            cut << describe(*box, box->title(), needs, box->width());
    }
    for (const QHeaderView* header : root.findChildren<QHeaderView*>()) {
        if (!showing(*header, root) || header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString title = header->model()->headerData(section, Qt::Horizontal).toString().trimmed();
            if (title.isEmpty())
                continue;
            const int needs = header->fontMetrics().horizontalAdvance(title) + 4;
            if (needs > header->sectionSize(section))
                cut << describe(*header, title, needs, header->sectionSize(section));
        }
    }
    return cut;
}

} // namespace apptest
