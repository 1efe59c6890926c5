/*
 * Keeps the three merge bases in one function-local static and hands out references, so what a
 * caller assigns is what the next save compares with.
 */
#include "core/model/record_read_state.h"

namespace dravik {

namespace {

// Starts as empty texts, not nullopt, which would count as a failed read.
struct Texts {
    std::optional<QString> projectInfo = QString();
    std::optional<QString> userRights = QString();
    std::optional<QString> projectStatus = QString();
};

Texts& texts()
{
    static Texts t;
    return t;
}

} // namespace

std::optional<QString>& RecordReadState::projectInfo()
{
    return texts().projectInfo;
}

std::optional<QString>& RecordReadState::userRights()
{
    return texts().userRights;
}

std::optional<QString>& RecordReadState::projectStatus()
{
    return texts().projectStatus;
}

void RecordReadState::reset()
{
    texts() = Texts{};
}

} // namespace dravik
