#pragma once

#include <QString>

#include <optional>

namespace dravik {

// What this session last read or stored of record 100004's information text and of record 100001's
// rights text, the base of the merge at their next save; nullopt when the last read failed, so that
// nothing unread is written back. The open project forgets them with everything else.
class RecordReadState {
public:
    static std::optional<QString>& projectInfo();
    static std::optional<QString>& userRights();
    // The project's status as this session last read or stored it in the server's project list, the
    // base that tells whether this session changed it; nullopt when it could not be read.
    static std::optional<QString>& projectStatus();
    static void reset();
};

} // namespace dravik
