/*
 * Builds a strip of formatting controls for one text editor and keeps the two in step. The
 * controls merge single properties into the editor's current character format, or set its
 * paragraph alignment; in return, cursor and selection changes are read back into the style flags,
 * indicator labels, boxes and colour button. A style toggle inverts the bar's flag rather than
 * asking the text, so the flags must follow the selection. An event filter adds the Ctrl
 * shortcuts, and prepare() sets the starting state.
 */
#include "widgets/rich_text_format_bar.h"

#include "widgets/color_button.h"
#include "widgets/font_combo.h"
#include "widgets/rtf_edit_ctrl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextCharFormat>
#include <QToolButton>

namespace dravik {

namespace {

// The commands of the box's context menu.
constexpr int kCutId = 32947, kCopyId = 32948, kPasteId = 32949, kSelectAllId = 32944;

// The alignment buttons' pictures: four lines of text set left, centred or right.
QIcon alignIcon(Qt::Alignment alignment)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    const int widths[] = { 12, 8, 12, 6 };
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // The lines keep a margin of two pixels: the 8 pixel line covers 2 to 9 when set left, 4
        // to 11 when centred and 6 to 13 when set right.
        int x = 2;
        if (alignment & Qt::AlignHCenter)
            x = (16 - w) / 2;
        else if (alignment & Qt::AlignRight)
            x = 14 - w;
        p.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
    return QIcon(picture);
}

QToolButton* makeStyleButton(QWidget* parent, int id, const QString& letter, void (*look)(QFont&))
{
    auto* button = new QToolButton(parent);
    // The object name is the id in decimal, so a control can be found by its number.
    button->setObjectName(QString::number(id));
    button->setText(letter);
    QFont f = button->font();
    look(f);
    button->setFont(f);
    button->setAutoRaise(true);
    // A click must not take the keyboard from the editor.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The font box's entry for a face: the face itself, or else its installed metric twin (the
// documents name faces such as Arial that a desktop may have only a twin of). Any other face that
// isn't installed has no entry.
int faceIndex(const QComboBox& box, const QString& face)
{
    static const std::pair<const char*, const char*> kTwins[] = { { "Arial", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" }, { "Courier New", "Liberation Mono" } };
    // The face itself wins over its twin. If the twin isn't listed either, its lookup gives -1 as
    // well.
    const int at = box.findText(face);
    if (at >= 0)
        return at;
    for (const auto& [name, twin] : kTwins)
        if (face.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return box.findText(QLatin1String(twin));
    return -1;
}

QTextCharFormat styleFormat(RichTextFormatBar::Style style, bool on)
{
    // Holds a single property, so merging it leaves the rest of the text's format alone. Switching
    // off is written out too, since a missing property would leave the style as it was.
    QTextCharFormat format;
    switch (style) {
    case RichTextFormatBar::kBold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case RichTextFormatBar::kItalic:
        format.setFontItalic(on);
        break;
    case RichTextFormatBar::kUnderline:
        format.setFontUnderline(on);
        break;
    case RichTextFormatBar::kStrikeOut:
        format.setFontStrikeOut(on);
        break;
    }
    return format;
}

} // namespace

RichTextFormatBar::RichTextFormatBar(CRtfEditCtrl* editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_fontBox(new CFontCombo(this, true))
    , m_sizeBox(new QComboBox(this))
    , m_colorButton(new CColorButton(this))
    , m_left(new QToolButton(this))
    , m_center(new QToolButton(this))
    , m_right(new QToolButton(this))
{
    // The editor must not be null. The bar names it, filters its events and replaces its context
    // menu, but does not become its parent.
    m_editor->setObjectName(QString::number(kEditId));
    m_styleButtons[kBold] = makeStyleButton(this, kBoldId, QStringLiteral("B"), [](QFont& f) { f.setBold(true); });
    m_styleButtons[kItalic]
        = makeStyleButton(this, kItalicId, QStringLiteral("I"), [](QFont& f) { f.setItalic(true); });
    m_styleButtons[kUnderline]
        = makeStyleButton(this, kUnderlineId, QStringLiteral("U"), [](QFont& f) { f.setUnderline(true); });
    m_styleButtons[kStrikeOut]
        = makeStyleButton(this, kStrikeOutId, QStringLiteral("S"), [](QFont& f) { f.setStrikeOut(true); });
    const int labelIds[] = { kBoldLabelId, kItalicLabelId, kUnderlineLabelId, kStrikeOutLabelId };
    // The index doubles as the Style value, so labelIds here and the names in prepare() must stay
    // in Style order.
    for (int s = 0; s < 4; ++s) {
        m_indicators[s] = new QLabel(this);
        m_indicators[s]->setObjectName(QString::number(labelIds[s]));
        connect(m_styleButtons[s], &QToolButton::clicked, this, [this, s] { toggleStyle(static_cast<Style>(s)); });
    }

    m_fontBox->setObjectName(QString::number(kFontId));
    m_fontBox->setMinimumContentsLength(14);
    m_sizeBox->setObjectName(QString::number(kSizeId));
    m_sizeBox->addItems({ "8", "10", "12", "14", "18", "24", "36" });
    m_colorButton->setObjectName(QString::number(kColorId));
    m_colorButton->setColor(Qt::black);
    // activated() comes from the user's picks and not from setCurrentIndex(), so
    // onSelectionChanged() can move the boxes without formatting the text.
    connect(m_fontBox, &QComboBox::activated, this, [this] { applyFace(m_fontBox->currentText()); });
    connect(m_sizeBox, &QComboBox::activated, this, [this] { applySize(m_sizeBox->currentText().toInt()); });
    connect(m_colorButton, &CColorButton::picked, this, [this] { applyColor(m_colorButton->color()); });

    const std::pair<QToolButton*, Qt::Alignment> aligns[]
        = { { m_left, Qt::AlignLeft }, { m_center, Qt::AlignHCenter }, { m_right, Qt::AlignRight } };
    const int alignIds[] = { kLeftId, kCenterId, kRightId };
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = aligns[i].first;
        const Qt::Alignment alignment = aligns[i].second;
        button->setObjectName(QString::number(alignIds[i]));
        button->setIcon(alignIcon(alignment));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, alignment] { applyAlignment(alignment); });
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : m_styleButtons)
        row->addWidget(b);
    row->addSpacing(6);
    row->addWidget(m_fontBox, 1);
    row->addWidget(m_sizeBox);
    row->addWidget(m_colorButton);
    row->addSpacing(6);
    row->addWidget(m_left);
    row->addWidget(m_center);
    row->addWidget(m_right);
    row->addSpacing(6);
    // The indicators stand in their own order, with strikeout before underline, unlike the
    // buttons.
    for (int s : { kBold, kItalic, kStrikeOut, kUnderline })
        row->addWidget(m_indicators[s]);

    m_editor->installEventFilter(this);
    // With this policy the editor's built-in menu stays away and a request arrives as a signal.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, &RichTextFormatBar::showContextMenu);
    // Both signals are needed, as a selection can change while the cursor's position stays the
    // same.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &RichTextFormatBar::onSelectionChanged);
    connect(m_editor, &QTextEdit::selectionChanged, this, &RichTextFormatBar::onSelectionChanged);
    // Lets the Ctrl shortcuts work while the keyboard is in one of these controls.
    for (QWidget* w : std::initializer_list<QWidget*>{ m_fontBox, m_sizeBox, m_colorButton })
        watchKeys(w);
}

void RichTextFormatBar::prepare()
{
    const char* names[] = { "BOLD", "ITALIC", "UNDERLINE", "STRIKEOUT" };
    for (int s = 0; s < 4; ++s) {
        m_indicators[s]->setText(QString::fromLatin1(names[s]));
        m_indicators[s]->setEnabled(false);
        m_flags[s] = false;
    }
    // While this is set, the steps below don't pull the keyboard into the editor, and
    // onSelectionChanged() doesn't overwrite the controls.
    m_bInitialising = true;
    m_fontBox->FillFontList();
    if (const int arial = faceIndex(*m_fontBox, QStringLiteral("Arial")); arial >= 0) {
        m_fontBox->setCurrentIndex(arial);
        // The text gets the name "Arial" even where the box shows its twin.
        applyFace(QStringLiteral("Arial"));
    }
    if (const int ten = m_sizeBox->findText(QStringLiteral("10")); ten >= 0) {
        m_sizeBox->setCurrentIndex(ten);
        // Setting the index alone does not emit activated(), so the size is applied here.
        applySize(10);
    }
    m_colorButton->setColor(Qt::black);
    m_bInitialising = false;
}

void RichTextFormatBar::watchKeys(QWidget* widget)
{
    widget->installEventFilter(this);
}

// An alignment that is neither centred nor right, such as justified, counts as left.
QToolButton* RichTextFormatBar::alignButton(Qt::Alignment alignment) const
{
    if (alignment & Qt::AlignHCenter)
        return m_center;
    if (alignment & Qt::AlignRight)
        return m_right;
    return m_left;
}

// Records and shows a style without touching the text; an enabled label means the style is on.
void RichTextFormatBar::setFlag(Style style, bool on)
{
    m_flags[style] = on;
    m_indicators[style]->setEnabled(on);
}

void RichTextFormatBar::toggleStyle(Style style)
{
    // The toggle follows the bar's flag, which each selection change brings in line with the text.
    const bool on = !m_flags[style];
    // A selection becomes uniform: if it is partly bold and the flag is off, all of it turns bold.
    // The flag is then set by hand, because onSelectionChanged() is not connected to format
    // changes.
    m_editor->mergeCurrentCharFormat(styleFormat(style, on));
    setFlag(style, on);
    afterCharacterStep();
}

void RichTextFormatBar::applyFace(const QString& face)
{
    QTextCharFormat format;
    // Written as a family list because onSelectionChanged() reads the face back from
    // fontFamilies().
    format.setFontFamilies(QStringList{ face });
    m_editor->mergeCurrentCharFormat(format);
    afterCharacterStep();
}

void RichTextFormatBar::applySize(int points)
{
    // A size text that isn't a number converts to 0 and is dropped here.
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    m_editor->mergeCurrentCharFormat(format);
    afterCharacterStep();
}

void RichTextFormatBar::applyColor(const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(color);
    m_editor->mergeCurrentCharFormat(format);
    afterCharacterStep();
}

void RichTextFormatBar::applyAlignment(Qt::Alignment alignment)
{
    // Alignment belongs to paragraphs, so it does not go through a character format.
    m_editor->setAlignment(alignment);
    m_editor->setFocus();
}

void RichTextFormatBar::afterCharacterStep()
{
    // Gives the keyboard back so that typing goes on with the new format, except while prepare()
    // runs.
    if (!m_bInitialising)
        m_editor->setFocus();
}

void RichTextFormatBar::onSelectionChanged()
{
    if (m_bInitialising)
        return;
    const QTextCharFormat format = m_editor->currentCharFormat();
    // Heavier weights than Bold count as bold too; DemiBold does not.
    setFlag(kBold, format.fontWeight() >= QFont::Bold);
    setFlag(kItalic, format.fontItalic());
    setFlag(kUnderline, format.fontUnderline());
    setFlag(kStrikeOut, format.fontStrikeOut());
    // Text without a colour of its own shows black; otherwise the button would keep the colour of
    // the previous selection.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        m_colorButton->setColor(format.foreground().color());
    else
        m_colorButton->setColor(Qt::black);
    const QStringList families = format.fontFamilies().toStringList();
    const QString face = families.isEmpty() ? m_editor->document()->defaultFont().family() : families.first();
    // A face without an entry leaves the box on its earlier choice.
    if (const int at = faceIndex(*m_fontBox, face); at >= 0)
        m_fontBox->setCurrentIndex(at);
    const qreal points = format.hasProperty(QTextFormat::FontPointSize)
        ? format.fontPointSize()
        : m_editor->document()->defaultFont().pointSizeF();
    // Rounds to a twentieth of a point, then the integer division drops the fraction: 10.5 gives
    // 210 / 20 = 10, and 11.99 gives 240 / 20 = 12. A size not in the list leaves the box
    // unchanged.
    if (const int at = m_sizeBox->findText(QString::number(qRound(points * 20) / 20)); at >= 0)
        m_sizeBox->setCurrentIndex(at);
}

bool RichTextFormatBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
        && event->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
        int style = -1;
        switch (key->key()) {
        case Qt::Key_B:
            style = kBold;
            break;
        case Qt::Key_I:
            style = kItalic;
            break;
        case Qt::Key_U:
            style = kUnderline;
            break;
        case Qt::Key_S:
            style = kStrikeOut;
            break;
        default:
            break;
        }
        if (style >= 0) {
            // One toggle per press: a held key's repeats and the release do nothing.
            if (event->type() == QEvent::ShortcutOverride) {
                // Accepting the override makes Qt deliver the key as an ordinary press instead of
                // firing a matching shortcut, such as a window's Ctrl+S. The press that follows
                // does the toggling.
                event->accept();
                return true;
            }
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                toggleStyle(static_cast<Style>(style));
            return true;
        }
        // Ctrl+Tab leaves the editor, and from the editor alone; a Tab without Ctrl is passed on.
        if (watched == m_editor && event->type() == QEvent::KeyPress && key->key() == Qt::Key_Tab) {
            // The focus chain is a ring, so the walk past disabled widgets and those that refuse
            // Tab stops when it is back at the editor.
            QWidget* next = m_editor->nextInFocusChain();
            while (next && next != m_editor && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
                next = next->nextInFocusChain();
            if (next)
                next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RichTextFormatBar::showContextMenu(const QPoint& at)
{
    QMenu menu(m_editor);
    QAction* cut = menu.addAction(QStringLiteral("Cut"), m_editor, &QTextEdit::cut);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), m_editor, &QTextEdit::copy);
    QAction* paste = menu.addAction(QStringLiteral("Paste"), m_editor, &QTextEdit::paste);
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Select All"), m_editor, &QTextEdit::selectAll);
    // The ids are just attached as data; the connections made above do the work.
    cut->setData(kCutId);
    copy->setData(kCopyId);
    paste->setData(kPasteId);
    all->setData(kSelectAllId);
    // A scroll area reports the position in its viewport's coordinates, hence the viewport's
    // mapping. exec() returns once the menu has closed, so the menu can live on the stack.
    menu.exec(m_editor->viewport()->mapToGlobal(at));
}

} // namespace dravik
