/*
 * Puts a window round the page flow: the flow decides which page shows and what the buttons allow,
 * and the dialog carries this out on a stack of widgets and a row of buttons. A click goes to the
 * flow first, then syncButtons copies the flow's button state back to the window. Pages have to be
 * added before the first show, because that show starts the flow. Finish runs the pages' saves
 * behind a progress window and closes the dialog with kFinished only when all of them succeeded.
 */
#include "wizard/wizard_host_dlg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/files/desktop_actions.h"
#include "shell/help_topic.h"
#include "shell/progress_dlg.h"

namespace dravik::wizard {

CWizardPage::CWizardPage(int dialogId, QWidget* parent)
    : QWidget(parent)
    , m_dialogId(dialogId)
{
    // Pages paint white, their controls included.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

namespace {

// The user starts a page in its first field, not on the row of buttons under it.
void focusFirstField(QWidget* page)
{
    // The focus chain is a ring, so the walk ends when it comes back to the page; if nothing fits,
    // the focus stays where it was. isVisibleTo asks whether a field would show along with its
    // page, which also works before the page is on the screen.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

} // namespace

CWizardHostDlg::CWizardHostDlg(QWidget* parent)
    : QDialog(parent)
    , m_stack(new QStackedWidget(this))
    , m_back(new QPushButton(QStringLiteral("< Back"), this))
    , m_next(new QPushButton(QStringLiteral("Next >"), this))
    , m_help(new QPushButton(QStringLiteral("Help"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_finish(new QPushButton(QStringLiteral("Finish"), this))
{
    setWindowTitle(QStringLiteral("Wizard"));
    m_stack->setFrameShape(QFrame::Panel);
    m_stack->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout;
    row->addWidget(m_back);
    row->addWidget(m_next);
    row->addStretch();
    row->addWidget(m_help);
    row->addStretch();
    row->addWidget(m_cancel);
    row->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(row);
    m_next->setDefault(true);
    connect(m_back, &QPushButton::clicked, this, &CWizardHostDlg::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CWizardHostDlg::OnNext);
    connect(m_help, &QPushButton::clicked, this, &CWizardHostDlg::OnHelp);
    m_help->setEnabled(QFileInfo::exists(HelpTopic::helpFile()));
    connect(m_cancel, &QPushButton::clicked, this, &CWizardHostDlg::reject);
    connect(m_finish, &QPushButton::clicked, this, &CWizardHostDlg::OnFinish);
    // The flow knows pages by index only, so m_pages must keep the same order as the flow's own
    // list; AddPage appends to both.
    m_flow.onShowPage = [this](int index) {
        m_stack->setCurrentWidget(m_pages[index]);
        focusFirstField(m_pages[index]);
    };
    resize(680, 470);
}

void CWizardHostDlg::AddPage(CWizardPage* page)
{
    page->setHost(this);
    m_pages.append(page);
    m_stack->addWidget(page);
    m_flow.AddPage(page);
}

CWizardPage* CWizardHostDlg::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

void CWizardHostDlg::showEvent(QShowEvent* event)
{
    // A dialog hidden and shown again must keep its page and its entries, so the flow starts on
    // the first show only.
    if (!m_started) {
        m_started = true;
        m_flow.start();
        syncButtons();
    }
    QDialog::showEvent(event);
}

bool CWizardHostDlg::showPage(CWizardPage* page)
{
    const bool shown = m_flow.showPage(m_flow.GetPageIndex(page));
    syncButtons();
    return shown;
}

void CWizardHostDlg::EnableFinish(bool enable)
{
    m_flow.EnableFinish(enable);
    syncButtons();
}

void CWizardHostDlg::SetTitle(const QString& title)
{
    setWindowTitle(title);
}

// Has to follow each call that may move the flow or change its buttons. Enter goes to Finish only
// where Next is off: with both enabled, Next stays the default.
void CWizardHostDlg::syncButtons()
{
    const WizardFlow::Buttons& b = m_flow.buttons();
    m_back->setEnabled(b.back);
    m_next->setEnabled(b.next);
    m_finish->setEnabled(b.finish);
    (b.finish && !b.next ? m_finish : m_next)->setDefault(true);
}

void CWizardHostDlg::OnBack()
{
    m_flow.back();
    syncButtons();
}

void CWizardHostDlg::OnNext()
{
    m_flow.next();
    syncButtons();
}

void CWizardHostDlg::OnFinish()
{
    // The wizard waits under it: a window of the wizard's own, in front of it and holding it, so that
    // a window manager keeps it above the wizard.
    CProgressDlg progress(this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setWindowTitle(QStringLiteral("Creating project"));
    progress.m_strCaption = QStringLiteral("Please wait while the new project is being created");
    progress.setRange(1, 6);
    progress.setStep(1);
    bool shown = false;
    const bool saved = m_flow.finish([&](int index) {
        // The window appears with the first step, so a Finish stopped by the checks before it
        // never flashes a progress window.
        if (!shown) {
            progress.showNow();
            shown = true;
        }
        progress.m_strStep = WizardFlow::stepText(index);
        progress.updateStage();
        if (m_flow.isCreated(index) && !m_flow.isSaved(index))
            progress.stepIt();
    });
    progress.hide();
    if (saved)
        done(kFinished);
}

void CWizardHostDlg::OnHelp()
{
    // The help file has no keyword index here: it opens at its start, the page's keyword as a hint.
    m_help->setToolTip(m_flow.helpKeyword());
    const QString file = HelpTopic::helpFile();
    if (QFileInfo::exists(file))
        desktopActions().openFile(file);
}

// The Cancel button, Escape and the window's close button all end up here, so no way out passes by
// the pages' right to refuse.
void CWizardHostDlg::reject()
{
    if (m_flow.cancel())
        QDialog::reject();
}

} // namespace dravik::wizard
