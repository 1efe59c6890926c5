/*
 * Lets the user pick a kind of mail, edit its subject and formatted body, and store the result on
 * the server or export it as a template file. Choosing a type drives the rest: it sets which
 * controls are usable, loads the server's text and remembers in m_read what was read, which a
 * later store uses as its base for comparison. Server, file and message work is done by the
 * functions of the customize flow; the dialog passes them the selected row and turns their answers
 * into focus changes and new editor content. Template files are a second source for the editor and
 * leave m_read alone.
 */
#include "mail/mail_customize_dlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "mail/macro_list_dlg.h"
#include "mail/mail_templates.h"
#include "richtext/text_document_bridge.h"
#include "shell/help_topic.h"
#include "widgets/rich_text_format_bar.h"
#include "widgets/rtf_edit_ctrl.h"

namespace dravik::mail {

namespace {

// The template list is filled as it opens, from the files of the chosen type.
class TemplateCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs before the list drops down and may refuse by returning false. With no function set, the
    // list opens as in a plain combo box.
    std::function<bool()> opening;

    // The callback has to run before the base class shows the popup, because it replaces the
    // items; afterwards the popup would open with the old ones.
    void showPopup() override
    {
        if (!opening || opening())
            QComboBox::showPopup();
    }
};

QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Return belongs to the editor and the subject: no button closes the dialog by it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Returns an empty string when the user cancels, which the caller takes as "don't export". The
// proposed path supplies the starting folder, the file name and the default suffix.
QString askExportFile(QWidget* parent, const QString& proposed, const QString& filter)
{
    const QFileInfo file(proposed);
    QFileDialog dialog(parent, QStringLiteral("Export As Template"), file.absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix the file gets anyway, so the overwrite question names the file that is written.
    dialog.setDefaultSuffix(file.suffix());
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

// The editor has to exist before the format bar that is built on it. The header declares m_editor
// ahead of m_bar, and members are initialized in declaration order, so that order must stay.
CMailCustomizeDlg::CMailCustomizeDlg(const Session& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_typeBox(new QComboBox(this))
    , m_templateBox(new TemplateCombo(this))
    , m_subject(new QLineEdit(this))
    , m_editor(new CRtfEditCtrl(this))
    , m_bar(new RichTextFormatBar(m_editor, this))
    , m_setButton(plainButton(QStringLiteral("Set Mail Template"), this))
    , m_macroButton(plainButton(QStringLiteral("Macros >>"), this))
{
    setWindowTitle(QStringLiteral("Tembrel - Mail Customization"));
    m_typeBox->setObjectName(QStringLiteral("1266"));
    m_templateBox->setObjectName(QStringLiteral("1267"));
    m_subject->setObjectName(QStringLiteral("1268"));
    m_setButton->setObjectName(QStringLiteral("1276"));
    m_macroButton->setObjectName(QStringLiteral("1003"));

    auto* group = new QGroupBox(QStringLiteral("Mail"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Type of Mail To Customize"), m_typeBox);
    form->addRow(QStringLiteral("Choose a Template (Optional)"), m_templateBox);
    form->addRow(QStringLiteral("Subject :"), m_subject);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addWidget(m_bar);
    groupLayout->addWidget(m_editor, 1);

    QPushButton* ok = plainButton(QStringLiteral("Ok"), this);
    QPushButton* help = plainButton(QStringLiteral("Help"), this);
    HelpTopic::bind(help, QStringLiteral("Customizing Mails"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_macroButton);
    buttons->addStretch(1);
    buttons->addWidget(m_setButton);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // QComboBox::activated fires for a choice by the user but not for setCurrentIndex, so the
    // resets to -1 in this class don't call these handlers again.
    connect(m_typeBox, &QComboBox::activated, this, &CMailCustomizeDlg::onSelchangeType);
    // The cast holds because the initializer list creates m_templateBox as a TemplateCombo; the
    // header knows it just as a QComboBox.
    static_cast<TemplateCombo*>(m_templateBox)->opening = [this] { return onTemplateListOpening(); };
    connect(m_templateBox, &QComboBox::activated, this, &CMailCustomizeDlg::onSelchangeTemplate);
    connect(m_setButton, &QPushButton::clicked, this, &CMailCustomizeDlg::onSetMailTemplate);
    connect(m_macroButton, &QPushButton::clicked, this, &CMailCustomizeDlg::onMacroButton);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The bar's own menu gives way to this dialog's, which adds the macros and Export As Template.
    disconnect(m_editor, &QWidget::customContextMenuRequested, m_bar, nullptr);
    connect(m_editor, &QWidget::customContextMenuRequested, this, &CMailCustomizeDlg::showContextMenu);
    m_bar->watchKeys(m_subject);

    m_bar->prepare();
    // Filling an empty combo box selects its first entry, so the index goes back to -1 afterwards.
    // The dialog then starts with no type chosen, and editor, subject and macro button disabled to
    // match.
    m_typeBox->addItems(mailTypeTexts());
    m_typeBox->setCurrentIndex(-1);
    enableEditor(false);
    m_subject->setEnabled(false);
    m_macroButton->setEnabled(false);
    // The button is kept, and kept up to date, but nothing shows it: the macros come from the
    // editor's menu.
    m_macroButton->hide();
}

// Defaulted here rather than in the header because the unique_ptr to CMacroListDlg needs the
// complete type to delete it, and the header just forward-declares it.
CMailCustomizeDlg::~CMailCustomizeDlg() = default;

int CMailCustomizeDlg::selectedRow() const
{
    return m_typeBox->currentIndex();
}

// Focus moves to the editor just when it is switched on, so the user can type at once after
// choosing a type.
void CMailCustomizeDlg::enableEditor(bool on)
{
    m_editor->setReadOnly(!on);
    m_editor->setEnabled(on);
    if (on)
        m_editor->setFocus();
}

// Destroys the list window and turns the button's text back to its closed form. With no window
// open it does nothing, so callers needn't check first.
void CMailCustomizeDlg::closeMacroList()
{
    if (!m_macroList)
        return;
    m_macroList.reset();
    m_macroButton->setText(QStringLiteral("Macro >>"));
}

void CMailCustomizeDlg::loadHtml(const QString& html)
{
    // Painting is off while the old text is cleared and the new one set, so the empty state in
    // between isn't drawn. The cursor goes to the start so that a long body shows from its top.
    m_editor->setUpdatesEnabled(false);
    m_editor->clear();
    richtext::setHtml(*m_editor->document(), html);
    m_editor->moveCursor(QTextCursor::Start);
    m_editor->setUpdatesEnabled(true);
}

void CMailCustomizeDlg::onSelchangeType(int row)
{
    if (row == kSeparatorRow) {
        // Back to the closed state; what the editor shows stays.
        m_typeBox->setCurrentIndex(-1);
        enableEditor(false);
        closeMacroList();
        m_subject->setEnabled(false);
        m_macroButton->setEnabled(false);
        return;
    }
    if (isMailTypeRow(row)) {
        m_subject->setEnabled(true);
        // An open macro list follows the new type; a closed one gets its type when onMacroButton
        // creates it.
        if (m_macroList)
            m_macroList->onMailType(mailTypeRow(row).macroList);
        m_macroButton->setEnabled(true);
    } else if (row == kSignatureRow) {
        // A signature has no subject, and loadServerTemplate returns nullopt for it, which leaves
        // the box untouched below. The previous type's subject must therefore be cleared here.
        m_subject->clear();
        m_subject->setEnabled(false);
        closeMacroList();
        m_macroButton->setEnabled(false);
    } else {
        // Any other row, such as -1, changes nothing: controls, text and m_read stay as they were.
        return;
    }
    enableEditor(true);
    // The load reports its own failures and empty results to the user. The dialog just applies
    // what came back, and m_read may end up nullopt, in which case the next store writes without a
    // comparison.
    const ServerTemplate loaded = loadServerTemplate(row);
    m_read = loaded.stored;
    if (loaded.subject)
        m_subject->setText(*loaded.subject);
    if (loaded.loaded)
        loadHtml(loaded.html);
    else
        m_editor->clear();
}

// Puts the focus where the user has to go on, and returns true when the calling step must not
// continue. CustomizeStop::None moves no focus and returns false.
bool CMailCustomizeDlg::stopped(CustomizeStop stop)
{
    switch (stop) {
    case CustomizeStop::None:
        return false;
    case CustomizeStop::Editor:
        m_editor->setFocus();
        break;
    case CustomizeStop::Subject:
        m_subject->setFocus();
        break;
    case CustomizeStop::TypeList:
        m_typeBox->setFocus();
        break;
    }
    return true;
}

void CMailCustomizeDlg::onSetMailTemplate()
{
    std::optional<StoredTemplateForm> kept;
    // The result of stopped() isn't needed: a step that stops early never fills kept, so testing
    // kept below is enough.
    stopped(setServerTemplate(
        selectedRow(), m_subject->text(), richtext::fromTextDocument(*m_editor->document()), &kept, &m_read));
    if (kept) {
        // What the server keeps from now on, as a plan shows its stored names after a save.
        if (selectedRow() != kSignatureRow)
            m_subject->setText(kept->subject);
        loadHtml(kept->html);
    }
}

bool CMailCustomizeDlg::onTemplateListOpening()
{
    // A nullopt answer means the user has already been told to choose a type. The focus goes there
    // and false keeps the popup closed, with the old items in place.
    const std::optional<QStringList> names = templateListFor(selectedRow(), templatesFolder(m_session));
    if (!names) {
        m_typeBox->setFocus();
        return false;
    }
    m_templateBox->clear();
    m_templateBox->addItems(*names);
    // Adding items to the emptied box selects the first one; going back to -1 avoids showing a
    // template as chosen that was never loaded.
    m_templateBox->setCurrentIndex(-1);
    return true;
}

void CMailCustomizeDlg::onSelchangeTemplate(int index)
{
    // On failure the user has been told and the editor keeps its text. On success m_read is left
    // as it was, since the file says nothing about what the server holds; a later store still
    // compares with the text read from there.
    const std::optional<SplitTemplate> loaded
        = loadTemplateFile(selectedRow(), m_templateBox->itemText(index), templatesFolder(m_session));
    if (!loaded)
        return;
    if (loaded->subject)
        m_subject->setText(*loaded->subject);
    // Template files hold their body as RTF, while the server's bodies are HTML and go through
    // loadHtml.
    m_editor->SetRTF(loaded->body);
}

void CMailCustomizeDlg::onExportAsTemplate()
{
    const int row = selectedRow();
    const richtext::RichDocument body = richtext::fromTextDocument(*m_editor->document());
    // The check comes before the path and filter are built, because those need a row that has a
    // template extension.
    if (stopped(checkExport(row, m_subject->text(), body.plainText())))
        return;
    const QString folder = templatesFolder(m_session);
    const QString proposed = exportProposedPath(row, folder);
    const QString filter = exportFilter(row);
    // A chooser set by setExportFileChooser replaces the file dialog. Both return an empty string
    // for a cancelled choice, and nothing is written then.
    const QString chosen
        = m_chooseExportFile ? m_chooseExportFile(proposed, filter) : askExportFile(this, proposed, filter);
    if (!chosen.isEmpty())
        exportTemplate(row, chosen, m_subject->text(), body);
}

void CMailCustomizeDlg::onMacroButton()
{
    // The button toggles: a second click closes the list that the first one opened.
    if (m_macroList) {
        closeMacroList();
        return;
    }
    const int row = selectedRow();
    if (!isMailTypeRow(row))
        return;
    // Its own window, beside the dialog rather than over the template.
    m_macroList = std::make_unique<CMacroListDlg>();
    // The window has no parent, so m_macroList alone owns it. It is filled before it is shown and
    // placed 8 pixels to the right of the dialog's frame.
    m_macroList->onMailType(mailTypeRow(row).macroList);
    m_macroList->move(frameGeometry().topRight() + QPoint(8, 0));
    m_macroList->show();
    m_macroButton->setText(QStringLiteral("Macro <<"));
}

void CMailCustomizeDlg::insertMacro(const QString& code)
{
    // textCursor() returns a copy, so the changed cursor is set back to leave the caret behind the
    // macro. insertText replaces a selection if there is one.
    QTextCursor cursor = m_editor->textCursor();
    cursor.insertText(code);
    m_editor->setTextCursor(cursor);
}

std::unique_ptr<QMenu> CMailCustomizeDlg::createContextMenu()
{
    // The menu has the editor as its parent, yet the returned pointer owns it. Deleting it early
    // is fine, since a QObject takes itself off its parent's list when destroyed.
    auto menu = std::make_unique<QMenu>(QStringLiteral("Customize Option"), m_editor);
    const auto add = [](QMenu* to, const QString& text, int id, auto handler) {
        QAction* action = to->addAction(text, handler);
        // The command id travels with the action as its data, so an action can be found by id and
        // not just by its text.
        action->setData(id);
        return action;
    };
    add(menu.get(), QStringLiteral("Cut"), kCutId, [this] { m_editor->cut(); });
    add(menu.get(), QStringLiteral("Copy"), kCopyId, [this] { m_editor->copy(); });
    add(menu.get(), QStringLiteral("Paste"), kPasteId, [this] { m_editor->paste(); });
    menu->addSeparator();
    add(menu.get(), QStringLiteral("Select All "), kSelectAllId, [this] { m_editor->selectAll(); });
    menu->addSeparator();
    QMenu* macros = menu->addMenu(QStringLiteral("Insert function Macro"));
    const int row = selectedRow();
    for (const MacroCommand& m : macroCommands()) {
        const QString code = QString::fromLatin1(m.code);
        // The code is captured by value because the action is triggered after this loop has ended.
        QAction* action = add(macros, QString::fromLatin1(m.text), m.id, [this, code] { insertMacro(code); });
        // Macros the chosen type doesn't offer are greyed out rather than left out, so the menu
        // keeps the same layout for each type.
        action->setEnabled(macroEnabled(row, m.code));
        // The menu groups the project's macros, the task's, and the recipient's.
        if (code == QLatin1String("$C") || code == QLatin1String("$7"))
            macros->addSeparator();
    }
    menu->addSeparator();
    add(menu.get(), QStringLiteral("Export As Template"), kExportId, [this] { onExportAsTemplate(); });
    return menu;
}

void CMailCustomizeDlg::showContextMenu(const QPoint& at)
{
    // exec() returns after the menu has closed, so a local pointer can own it. The position is
    // relative to the editor's viewport and has to be mapped to the screen.
    const std::unique_ptr<QMenu> menu = createContextMenu();
    menu->exec(m_editor->viewport()->mapToGlobal(at));
}

} // namespace dravik::mail
