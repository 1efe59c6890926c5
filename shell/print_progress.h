#pragma once

namespace dravik {

// Told of each page before it is drawn; false from Step ends the job there.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    // Pages are counted from 1; pages is the job's page count.
    virtual bool step(int page, int pages) = 0;
};

} // namespace dravik
