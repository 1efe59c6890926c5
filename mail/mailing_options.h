#pragma once

#include <QString>

namespace dravik::mail {

// The events on which the server mails the user, as the dialog's four boxes.
struct MailingOptionBoxes {
    bool newTask = false; // hidden in the dialog, kept as read
    bool assigned = false;
    bool statusChanged = false;
    bool warnings = false;

    friend bool operator==(const MailingOptionBoxes&, const MailingOptionBoxes&) = default;
};

inline constexpr int kMailNewTask = 0x1;
inline constexpr int kMailAssigned = 0x2;
inline constexpr int kMailStatusChanged = 0x8;
inline constexpr int kMailWarnings = 0x40;

MailingOptionBoxes boxesFromFlags(int flags);
// The flags to store: the boxes' bits, and every other bit as the server gave it, since the server may
// use bits this dialog doesn't know.
int flagsFromBoxes(const MailingOptionBoxes& boxes, int flagsRead);

// The dialog's state and its two server exchanges, without the dialog.
class MailingOptionsForm {
public:
    // Reads the flags; a failure is reported and leaves Set disabled, so the user's old choice can't be
    // overwritten by boxes that never showed it.
    void load(int userType);

    const MailingOptionBoxes& boxes() const { return m_boxes; }
    void setBoxes(const MailingOptionBoxes& boxes);
    bool newTaskEnabled() const { return m_newTaskEnabled; }
    bool setEnabled() const { return m_readOk; }

    // Sends the flags and tells the user; true when the dialog closes as OK.
    bool set();

private:
    MailingOptionBoxes m_boxes;
    int m_flagsRead = 0;
    bool m_readOk = false;
    bool m_newTaskEnabled = true;
};

} // namespace dravik::mail
