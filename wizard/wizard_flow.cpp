/*
 * Drives the wizard's pages without any window of its own: it tracks the active page, decides
 * which buttons are enabled and runs Finish. Moves go through activate, which creates a page on
 * its first visit and lets the current page refuse to be left. Finish works in two passes,
 * checking the visited pages first and saving them second, and marks each page saved so that a
 * repeated Finish skips it. The host takes part through callbacks for showing a page, reporting a
 * step and removing a stored project.
 */
#include "wizard/wizard_flow.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/prompt.h"

namespace dravik::wizard {

void WizardFlow::AddPage(WizardPageLogic* page)
{
    m_pages.append(Page{ page });
}

WizardPageLogic* WizardFlow::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index].page : nullptr;
}

WizardPageLogic* WizardFlow::FindPage(int dialogId) const
{
    for (const Page& p : m_pages)
        if (p.page->dialogId() == dialogId)
            return p.page;
    return nullptr;
}

int WizardFlow::GetPageIndex(const WizardPageLogic* page) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].page == page)
            return i;
    return -1;
}

// With a single page Finish is enabled at once; with two or more, Next is enabled and Finish waits
// for the last page.
void WizardFlow::start()
{
    deactivateCurrent();
    m_buttons.back = false;
    m_buttons.finish = m_pages.size() < 2;
    m_buttons.next = m_pages.size() >= 2;
    if (!m_pages.isEmpty())
        activate(0);
}

// A page that refuses to be left stays active, since m_active is cleared only after it agrees.
// Having no active page counts as success.
bool WizardFlow::deactivateCurrent()
{
    if (m_active < 0)
        return true;
    if (!m_pages[m_active].page->OnKillActive())
        return false;
    m_active = -1;
    return true;
}

// The new page is created before the current one is asked to leave, so a failed creation leaves
// the user where they were. m_active is set before onShowPage and OnSetActive, which therefore
// already see the new index.
bool WizardFlow::activate(int index)
{
    Page& p = m_pages[index];
    if (!p.created) {
        p.created = true;
        if (!p.page->OnCreatePage())
            return false;
    }
    if (!deactivateCurrent())
        return false;
    m_active = index;
    if (onShowPage)
        onShowPage(index);
    p.page->OnSetActive();
    return true;
}

// A page answers -1 to stay, 0 for the neighbour, or the dialog id of the page to jump to. On the
// last of five pages Next passes neighbour 5, which is out of range and gives -1, so nothing
// moves.
int WizardFlow::targetIndex(int result, int neighbour) const
{
    if (result == -1)
        return -1;
    if (result == 0)
        return neighbour >= 0 && neighbour < m_pages.size() ? neighbour : -1;
    return GetPageIndex(FindPage(result));
}

bool WizardFlow::back()
{
    if (m_active < 0)
        return false;
    const int target = targetIndex(m_pages[m_active].page->OnWizardBack(), m_active - 1);
    if (target < 0 || !activate(target))
        return false;
    // Finish is turned off only on the first page: once the last page has enabled it, it stays
    // enabled on the pages between.
    if (target == 0) {
        m_buttons.back = false;
        m_buttons.finish = false;
    }
    m_buttons.next = true;
    return true;
}

bool WizardFlow::next()
{
    if (m_active < 0)
        return false;
    const int target = targetIndex(m_pages[m_active].page->OnWizardNext(), m_active + 1);
    if (target < 0 || !activate(target))
        return false;
    if (target == m_pages.size() - 1) {
        m_buttons.next = false;
        m_buttons.finish = true;
    }
    m_buttons.back = true;
    return true;
}

bool WizardFlow::showPage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    // Asking for the page already shown succeeds without its leave and activate handlers running.
    if (index == m_active)
        return true;
    if (!activate(index))
        return false;
    const int last = int(m_pages.size()) - 1;
    m_buttons.back = index > 0;
    m_buttons.next = index < last;
    if (index == 0)
        m_buttons.finish = false;
    if (index == last)
        m_buttons.finish = true;
    return true;
}

const QString WizardFlow::kPartlyStored = QStringLiteral(
    "The project could not be created completely. The server now holds:\n%1\n\nClick Finish to complete "
    "the project or to remove it from the server.");
const QString WizardFlow::kCompleteOrRemove = QStringLiteral(
    "The project was created only in part. The server holds:\n%1\n\nClick 'Yes' to complete the project, "
    "'No' to remove it from the server, or 'Cancel' to leave it as it is.");
const QString WizardFlow::kRemoved = QStringLiteral("The project has been removed from the server.");

namespace {

// Two entries "a" and "b" become "- a" and "- b" on separate lines. An empty list would still give
// a dash, so callers test for that first.
QString listed(const QStringList& things)
{
    return QStringLiteral("- ") + things.join(QStringLiteral("\n- "));
}

} // namespace

QStringList WizardFlow::storedOnServer() const
{
    QStringList stored;
    for (const Page& p : m_pages)
        stored += p.page->storedOnServer();
    return stored;
}

// Returns true only when each visited page is saved; on false the wizard can stay open for another
// try. The active page is asked directly, not through deactivateCurrent, so it remains active if a
// later step fails.
bool WizardFlow::finish(const std::function<void(int)>& step)
{
    if (m_active >= 0 && !m_pages[m_active].page->OnKillActive())
        return false;
    // What an earlier Finish left on the server is completed or removed, never silently added to.
    if (const QStringList stored = storedOnServer(); !stored.isEmpty()) {
        const PromptAnswer answer = prompt().message(QString(), kCompleteOrRemove.arg(listed(stored)),
            PromptButtons::YesNoCancel, PromptIcon::Question, PromptAnswer::Yes);
        if (answer == PromptAnswer::Cancel)
            return false;
        if (answer == PromptAnswer::No) {
            // The saved marks are cleared only after the removal succeeds; otherwise the next
            // Finish would skip or repeat work against the wrong server state. Finish then stops,
            // and a new click creates the project from the start.
            if (!onRemoveStored || !onRemoveStored())
                return false;
            for (Page& p : m_pages) {
                p.saved = false;
                p.page->onWizardReset();
            }
            showMessage(kRemoved, PromptIcon::Information);
            return false;
        }
    }
    // Every page is checked and every text asked about before the first server call; the check
    // lives while the saves send what it let through.
    CodePageCheck texts;
    // Pages never visited are neither checked nor saved, and pages already saved have nothing left
    // to send.
    for (const Page& p : m_pages)
        if (p.created && !p.saved && !p.page->onWizardCheck(texts))
            return false;
    const std::optional<CodePageConsent> consent = texts.ask();
    if (!consent)
        return false;
    const CodePageConsentScope agreed(*consent);
    for (int i = 0; i < m_pages.size(); ++i) {
        // The step is reported for skipped pages too, so progress runs through every index up to a
        // failure.
        if (step)
            step(i);
        Page& p = m_pages[i];
        if (!p.created || p.saved)
            continue;
        // Earlier pages keep their saved mark. If page 2 fails, pages 0 and 1 stay saved, and a
        // later Finish answered with Yes resumes at page 2.
        if (!p.page->OnWizardFinish()) {
            if (const QStringList stored = storedOnServer(); !stored.isEmpty())
                showMessage(kPartlyStored.arg(listed(stored)), PromptIcon::Information);
            return false;
        }
        p.saved = true;
    }
    return true;
}

// Visited pages are asked in order, and the first refusal keeps the wizard open without asking the
// rest.
bool WizardFlow::cancel()
{
    for (const Page& p : m_pages)
        if (p.created && !p.page->OnQueryCancel())
            return false;
    return true;
}

QString WizardFlow::helpKeyword() const
{
    static const char* const kKeywords[]
        = { "Wizard Page One", "Wizard Page Two", "Wizard Page Three", "Wizard Page Four" };
    // The fifth page, and also the state with no active page, falls through to the last keyword.
    if (m_active >= 0 && m_active < 4)
        return QString::fromLatin1(kKeywords[m_active]);
    return QStringLiteral("Wizard Page Five");
}

QString WizardFlow::stepText(int index)
{
    static const char* const kSteps[] = { "Creating new project...", "Adding Schedule information...",
        "Adding Resource information...", "Adding task information...", "Adding risk information..." };
    if (index >= 0 && index < 5)
        return QString::fromLatin1(kSteps[index]);
    return QStringLiteral("Creating project...");
}

} // namespace dravik::wizard
