// The project-information text against raw text: the reader never fails, and what it reads is
// written and read back the same, with every block or with the wizard's fifteen.
#include <cstddef>
#include <cstdint>

#include "core/text/project_info_text.h"
#include "fuzz_check.h"

namespace {

dravik::CProjectInfo readInfo(const QString& text)
{
    dravik::CProjectInfo info;
    dravik::ProjectInfoText::parse(text, QStringLiteral("FUZZ"), info);
    return info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using dravik::ProjectInfoText;
    if (size == 0)
        return 0;
    const int blocks = data[0] % 2 ? ProjectInfoText::kBlockCount : ProjectInfoText::kWizardBlockCount;
    const QString raw = fuzzcheck::text(data + 1, size - 1);
    fuzzcheck::expectStable("project information", readInfo(raw), readInfo,
        [blocks](const dravik::CProjectInfo& i) { return ProjectInfoText::format(i, blocks); });
    ProjectInfoText::hasHeader(raw);
    return 0;
}
