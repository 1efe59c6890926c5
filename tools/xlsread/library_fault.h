#pragma once

#include <QByteArray>

namespace dravik::xlsread {

// The .xls library faults on some crafted files (it frees and reads past its own arrays inside its
// failed open). While the library reads, such a fault ends the reader with the answer given here
// (a reason that the file can't be read) and the exit code of an unreadable file, instead of a
// crash: the process owns nothing the fault could have left half-written, since nothing of the
// answer has gone out before. Outside that span a fault ends the reader as any crash does.
class LibraryFault {
public:
    // From now on a fault (segmentation, bus, arithmetic or illegal-instruction signal, or an abort)
    // writes answer to standard output and exits with exitCode. Called before the reader is
    // confined: it sets up the stack the answer is written from.
    static void arm(const QByteArray& answer, int exitCode);
    // Faults crash the reader again. Needs no call the confinement forbids.
    static void disarm();
};

} // namespace dravik::xlsread
