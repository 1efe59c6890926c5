#include "mail/mailing_options.h"

#include "core/prompt.h"
#include "core/server/server_call.h"

namespace dravik::mail {

namespace {

constexpr int kShownBits = kMailNewTask | kMailAssigned | kMailStatusChanged | kMailWarnings;
// The user type whose mail options never include new tasks.
constexpr int kNoNewTaskUserType = 2;

} // namespace

MailingOptionBoxes boxesFromFlags(int flags)
{
    return { (flags & kMailNewTask) != 0, (flags & kMailAssigned) != 0, (flags & kMailStatusChanged) != 0,
        (flags & kMailWarnings) != 0 };
}

int flagsFromBoxes(const MailingOptionBoxes& boxes, int flagsRead)
{
    int flags = flagsRead & ~kShownBits;
    if (boxes.newTask)
        flags |= kMailNewTask;
    if (boxes.assigned)
        flags |= kMailAssigned;
    if (boxes.statusChanged)
        flags |= kMailStatusChanged;
    if (boxes.warnings)
        flags |= kMailWarnings;
    return flags;
}

void MailingOptionsForm::load(int userType)
{
    int flags = 0;
    int status = 0;
    CServerCall call;
    m_readOk = call.GetOptMail(flags, status);
    if (m_readOk) {
        m_flagsRead = flags;
        m_boxes = boxesFromFlags(flags);
    } else {
        m_boxes = MailingOptionBoxes{};
        showMessage(
            QStringLiteral("Could not get the mailing options from the server,\nError returned is %1").arg(status),
            PromptIcon::Warning);
    }
    if (userType == kNoNewTaskUserType) {
        m_boxes.newTask = false;
        m_newTaskEnabled = false;
    }
}

void MailingOptionsForm::setBoxes(const MailingOptionBoxes& boxes)
{
    m_boxes = boxes;
    if (!m_newTaskEnabled)
        m_boxes.newTask = false;
}

bool MailingOptionsForm::set()
{
    if (!m_readOk)
        return false;
    int status = 0;
    CServerCall call;
    if (call.SetOptMail(flagsFromBoxes(m_boxes, m_flagsRead), status)) {
        showMessage(QStringLiteral("The mailing options have been set"), PromptIcon::Information);
        return true;
    }
    showMessage(QStringLiteral("Could not set the mailing options,\nError returned by server is %1").arg(status),
        PromptIcon::Warning);
    return false;
}

} // namespace dravik::mail
