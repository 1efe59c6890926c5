#pragma once

namespace platform {

// A file-size limit on the process (ulimit -f) then makes a write past it fail with EFBIG, as a full
// disk makes it fail, where the system would otherwise end the process with SIGXFSZ, and every
// unsaved edit with it. Each of our programs that writes files calls it where it starts.
void letWritesFailPastFileSizeLimit();

} // namespace platform
