#pragma once

#include "core/server/dispatch_client.h"
#include "core/server/reserved_record_io.h"
#include "core/text/code_page_gate.h"

#include <optional>

namespace dravik {

// A reserved record's read and write for a span that holds the project's update lock, where no box may
// wait on the user: nothing is shown on the way. A client object that could not be had, or a text the
// code page refused, is kept, and tellKept() tells it once the lock is given back.
class QuietRecordIo {
public:
    // The server's code; 0 when the call could not be made.
    int read(int recordNo, ReservedTexts& texts);
    // The server's code; 0 when the call could not be made. Texts whose bit is clear travel as given.
    int write(int recordNo, const ReservedTexts& texts, int writeIn);

    // The kept failure, in the box the server calls show for it; nothing when there was none.
    void tellKept() const;

private:
    template <class Fn> int call(Fn&& fn);

    std::optional<ComError> m_comError;
    std::optional<CodePageRefusal> m_refusal;
};

} // namespace dravik
