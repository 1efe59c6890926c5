/*
 * Walks the widget tree under a window or dialog and reports, as lines of text, what a user could
 * not read or reach: texts wider than their room, item cells wider than their column, a starting
 * focus on the wrong widget, and text boxes that cannot scroll. Each check returns an empty result
 * when it finds nothing, so a caller can compare with empty and print the rest. They share one
 * test of what shows, which asks about visibility relative to the root, so the root itself may
 * still be hidden. Widths are in pixels, taken from the fonts and sizes the widgets have at the
 * call, so the layout must be settled first.
 */
#include "tests/app/fit_check.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <functional>

namespace apptest {

namespace {

// A menu or button text as it shows: "&&" is an ampersand, a single "&" marks the mnemonic.
QString shown(QString text)
{
    // The pairs are parked as a control character before the single marks are removed, or both
    // halves of a pair would go too: "Save && &Close" becomes "Save & Close".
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
    // A widget squeezed to no width has no text on screen to be cut, so it is left out here and
    // not reported as too narrow.
    return w.isVisibleTo(&root) && w.width() > 0;
}

} // namespace

// Goes through four kinds of widget in turn, measuring each text in the widget's own font against
// the width it has. Only descendants of root are looked at, not root itself. A text exactly as
// wide as its room passes.
QStringList cutTexts(const QWidget& root)
{
    QStringList cut;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (!showing(*label, root) || label->wordWrap() || label->text().isEmpty())
            continue;
        // Font metrics would count the tags of a rich text as visible letters, so marked-up labels
        // are passed over, including those Qt would detect as rich by itself.
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        // Several lines: the widest one.
        int needs = 0;
        for (const QString& line : shown(label->text()).split(u'\n'))
            needs = qMax(needs, label->fontMetrics().horizontalAdvance(line));
        // The margin is taken off both sides, the indent off one. An unset indent is negative and
        // counts as 0: a contents width of 100 with margin 2 and indent -1 leaves 96.
        const int has = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        if (needs > has)
            cut << describe(*label, label->text(), needs, has);
    }
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (!showing(*button, root) || button->text().isEmpty())
            continue;
        int needs = 0;
        // The size hint of a check box or radio button already includes the indicator and its
        // spacing, which the text's width alone would miss.
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button))
            needs = button->sizeHint().width();
        else if (qobject_cast<const QPushButton*>(button)) {
            // A text of several lines needs its widest line.
            for (const QString& line : shown(button->text()).split(u'\n'))
                needs = qMax(needs, button->fontMetrics().horizontalAdvance(line));
            // A text 60 wide beside an icon 16 wide needs 60 + 6 + 16 + 4 = 86; without the icon,
            // 66.
            needs += 6 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        } else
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
            // Trimmed, so that blanks used to pad a title do not count as text that must fit.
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

// Asks each cell's own delegate how wide it wants to be, so icons and custom painting count as
// well as the text. Only cells at least partly inside the viewport are judged, so what is scrolled
// away goes unchecked until the view is scrolled to it.
QStringList cutCells(const QWidget& root)
{
    QStringList cut;
    for (const QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
        if (!showing(*view, root) || !view->model())
            continue;
        const QAbstractItemModel& model = *view->model();
        const QRect shownArea = view->viewport()->rect();
        // The option the view paints with, less word wrapping: a cell must show its text on one line.
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.font = view->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.decorationSize = view->iconSize().isValid()
            ? view->iconSize()
            : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = view->textElideMode();
        option.widget = view;
        // Held in a std::function so that the lambda can call itself for child rows.
        const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                for (int column = 0; column < model.columnCount(parent); ++column) {
                    const QModelIndex index = model.index(row, column, parent);
                    const QRect cell = view->visualRect(index);
                    // Cells the view does not lay out, such as those under a collapsed branch,
                    // have no valid rectangle. A cell partly in view is still judged by its full
                    // width.
                    if (!cell.isValid() || !cell.intersects(shownArea))
                        continue;
                    const QString text = index.data(Qt::DisplayRole).toString();
                    if (text.isEmpty())
                        continue;
                    // A fresh copy for each cell, so the rectangle set for one does not carry over
                    // to the next.
                    QStyleOptionViewItem itemOption = option;
                    itemOption.rect = cell;
                    const int needs = view->itemDelegateForIndex(index)->sizeHint(itemOption, index).width();
                    if (needs > cell.width())
                        cut << QStringLiteral("%1 %2 (%3, %4): \"%5\" (needs %6, has %7)")
                                   .arg(QString::fromLatin1(view->metaObject()->className()), view->objectName())
                                   .arg(row)
                                   .arg(column)
                                   .arg(text)
                                   .arg(needs)
                                   .arg(cell.width());
                }
                // Children are looked for under column 0 only, where Qt's tree views expect them.
                if (model.hasChildren(model.index(row, 0, parent)))
                    walk(model.index(row, 0, parent));
            }
        };
        // Starts at the view's root index, since a view may show only a branch of its model.
        walk(view->rootIndex());
    }
    return cut;
}

namespace {

// A control the user fills in or chooses with; read-only boxes, labels and push buttons are not.
bool isField(const QWidget& w)
{
    if (!w.isEnabled())
        return false;
    // A print preview is worked in: paged, zoomed.
    if (w.inherits("dravik::CPreviewPageView"))
        return true;
    if (w.focusPolicy() == Qt::NoFocus)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(&w))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&w))
        return !plain->isReadOnly();
    if (qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w))
        return true;
    // Check boxes, radio buttons and checkable tool buttons count; a push button does not, even
    // one that stays pressed.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return button->isCheckable() && !qobject_cast<const QPushButton*>(&w);
    return false;
}

// Whether a widget sits on a bar of commands.
bool inToolBar(const QWidget& w)
{
    for (const QWidget* up = w.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QToolBar*>(up) || up->inherits("dravik::RichTextFormatBar"))
            return true;
    return false;
}

// The field a widget belongs to: the line edit of a combo box or spin box is its owner's.
const QWidget* fieldOf(const QWidget* w)
{
    // The walk starts at the widget itself and the nearest match wins: an editor open in a table
    // cell belongs to the table, but a combo box in that cell is its own field. With no match up
    // to the window, the widget stands for itself.
    for (const QWidget* up = w; up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up)
            || qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QTextEdit*>(up)
            || qobject_cast<const QPlainTextEdit*>(up))
            return up;
        if (up->isWindow())
            break;
    }
    return w;
}

} // namespace

// Returns an empty string when the focus is where the user would start, otherwise a description of
// where it is.
QString misplacedFocus(const QWidget& dialog)
{
    const QWidget* focus = QApplication::focusWidget();
    // When the application's focus is nowhere or in another window, the dialog's own remembered
    // focus widget is used instead.
    if (!focus || focus->window() != &dialog)
        focus = dialog.focusWidget();
    focus = focus ? fieldOf(focus) : nullptr;
    // A check box holding the focus is accepted here, although check boxes alone do not make a
    // dialog one with fields to fill.
    if (focus && isField(*focus))
        return {};
    // Check boxes alone, and the boxes of a tool bar or a text's format bar, are no fields to fill.
    bool hasField = false;
    // Comparing with the owner leaves out inner parts, so a combo box's line edit is not counted
    // as a field of its own.
    for (const QWidget* w : dialog.findChildren<QWidget*>())
        if (showing(*w, dialog) && fieldOf(w) == w && isField(*w) && !qobject_cast<const QAbstractButton*>(w)
            && !inToolBar(*w))
            hasField = true;
    // With nothing to fill in, no focus or a push button is right; focus on anything else, such as
    // a read-only box, is still reported.
    if (!hasField && (!focus || qobject_cast<const QPushButton*>(focus)))
        return {};
    return focus ? QStringLiteral("focus on %1 %2")
                       .arg(QString::fromLatin1(focus->metaObject()->className()), focus->objectName())
                 : QStringLiteral("no focus");
}

// Judges by scroll bar policy and not by the present contents, so a box is listed even while its
// text is short enough to fit.
QStringList unscrollableTexts(const QWidget& root)
{
    QStringList stuck;
    for (const QAbstractScrollArea* area : root.findChildren<QAbstractScrollArea*>()) {
        const auto* text = qobject_cast<const QTextEdit*>(area);
        const auto* plain = qobject_cast<const QPlainTextEdit*>(area);
        if ((!text && !plain) || !showing(*area, root))
            continue;
        const bool wraps
            = text ? text->lineWrapMode() != QTextEdit::NoWrap : plain->lineWrapMode() != QPlainTextEdit::NoWrap;
        // A missing horizontal bar matters only without wrapping, since wrapped lines are broken
        // to fit the width.
        if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            || (!wraps && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff))
            stuck << QStringLiteral("%1 %2").arg(
                QString::fromLatin1(area->metaObject()->className()), area->objectName());
    }
    return stuck;
}

} // namespace apptest
