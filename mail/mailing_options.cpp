/*
 * Turns the mail flags the server keeps as one integer into four boxes and back, and saves changed
 * boxes without disturbing other bits. load reads the flags into m_flagsRead and derives m_boxes
 * from them; setBoxes takes the user's choice; set compares the two through SharedRecordSave and
 * stores the result. A successful load has to come first, because set returns false while m_readOk
 * is false.
 */
#include "mail/mailing_options.h"

#include "core/prompt.h"
#include "core/model/shared_record_merge.h"
#include "core/model/user_type.h"
#include "core/server/record_read.h"
#include "core/server/server_call.h"

namespace dravik::mail {

namespace {

// The bits the boxes own, 0x4B in all; flagsFromBoxes clears and rebuilds just these.
constexpr int kShownBits = kMailNewTask | kMailAssigned | kMailStatusChanged | kMailWarnings;

} // namespace

MailingOptionBoxes boxesFromFlags(int flags)
{
    return { (flags & kMailNewTask) != 0, (flags & kMailAssigned) != 0, (flags & kMailStatusChanged) != 0,
        (flags & kMailWarnings) != 0 };
}

int flagsFromBoxes(const MailingOptionBoxes& boxes, int flagsRead)
{
    // Example: flagsRead 0x13 with only warnings ticked keeps 0x10 here, then gains 0x40, giving
    // 0x50. Clearing first is what lets an unticked box switch its bit off.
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
            QStringLiteral("Could not get the mailing options from the server,\nError returned is %1").arg(status)
                + QStringLiteral("\n") + recordReadReason(status),
            PromptIcon::Warning);
    }
    // An owner's mail options never include new tasks.
    if (userTypeOf(userType) == UserType::Owner) {
        // Dropping the box here, after the flags were decoded, means flagsFromBoxes leaves bit 0x1
        // out of what an Owner sends, even if the server had it set.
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
    // Each switch on its own: one this form left as read keeps whatever the server holds now.
    RecordEntries switches;
    // Splits the number into one entry per bit, 0 to 30, keyed by bit number, so the save can
    // compare single switches. For "10" the keys 1 and 3 hold "1" and the others "0".
    switches.split = [](const QString& text) {
        QList<RecordEntry> list;
        const int flags = text.toInt();
        for (int bit = 0; bit < 31; ++bit)
            list.append(
                RecordEntry{ QString::number(bit), (flags >> bit) & 1 ? QStringLiteral("1") : QStringLiteral("0") });
        return list;
    };
    // The inverse of split: entries 1 and 3 set to "1" give 2 + 8, so "10" again.
    switches.join = [](const QList<RecordEntry>& list) {
        int flags = 0;
        for (const RecordEntry& e : list)
            if (e.text == u"1")
                flags |= 1 << e.key.toInt();
        return QString::number(flags);
    };
    const SharedRecordSave save(
        QStringLiteral("mailing options"), { switches },
        [] {
            int flags = 0;
            int code = 0;
            if (!CServerCall().GetOptMail(flags, code))
                return RecordRead<QStringList>::failed(recordReadReason(code), code);
            return RecordRead<QStringList>(QStringList{ QString::number(flags) });
        },
        [&status](const QStringList& texts) -> std::optional<int> {
            if (CServerCall().SetOptMail(texts.value(0).toInt(), status))
                return kServerOk;
            return status;
        });
    // The first list is the state the user started from, the second the state wanted; their
    // difference is what the user changed.
    const SharedRecordSave::Outcome outcome
        = save.save({ QString::number(m_flagsRead) }, { QString::number(flagsFromBoxes(m_boxes, m_flagsRead)) });
    if (outcome.saved()) {
        // What was stored may hold switches changed by others, so the boxes are derived again and
        // the next set starts from this value.
        m_flagsRead = outcome.stored.value(0).toInt();
        m_boxes = boxesFromFlags(m_flagsRead);
        if (!m_newTaskEnabled)
            m_boxes.newTask = false;
        showMessage(QStringLiteral("The mailing options have been set"), PromptIcon::Information);
        return true;
    }
    if (outcome.kind == SharedRecordSave::Outcome::Kind::ReadFailed) {
        showMessage(recordReadFailureText(QStringLiteral("mailing options"), outcome.reason), PromptIcon::Warning);
        return false;
    }
    // Another user's update, or a save stopped after its questions, was told by the save itself; the
    // dialog keeps its boxes for another Set.
    if (outcome.lockRefused || outcome.stopped)
        return false;
    showMessage(QStringLiteral("Could not set the mailing options,\nError returned by server is %1").arg(status),
        PromptIcon::Warning);
    return false;
}

} // namespace dravik::mail
