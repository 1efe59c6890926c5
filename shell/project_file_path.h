#pragma once

#include <QString>

#include <optional>

namespace dravik {

// Files the program keeps per project in its working folder are named after the project id. The
// id comes from the server, so it must never steer the path: an id that holds a path separator,
// "..", a control character or nothing at all gets no file.
class ProjectFilePath {
public:
    // True when the id can be part of a file name as it is.
    static bool isSafeId(const QString& projectId);

    // folder + "/" + projectId + suffix, or nullopt for an id that is not safe.
    static std::optional<QString> make(const QString& folder, const QString& projectId, const QString& suffix);
};

} // namespace dravik
