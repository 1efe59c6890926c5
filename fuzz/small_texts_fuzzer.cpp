// The link list and the rights texts against raw text: the readers never fail, and what they read
// is written and read back the same (the link list comes back last first).
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/text/url_list_text.h"
#include "core/text/user_rights_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    const QString raw = fuzzcheck::text(data, size);
    fuzzcheck::expectStable(
        "links", ParseUrlList(raw), [](const QString& t) { return ParseUrlList(t); },
        [](QStringList links) {
            std::reverse(links.begin(), links.end());
            return UrlListText::format(links);
        });
    for (const QString& link : ParseUrlList(raw))
        UrlListText::isOpenableLink(link);

    const UserRights rights = UserRightsText::parse(raw);
    FUZZ_CHECK(UserRightsText::parse(UserRightsText::format(rights)) == rights);
    FUZZ_CHECK(
        UserRightsText::parseBaselineFlag(UserRightsText::formatBaselineFlag(UserRightsText::parseBaselineFlag(raw)))
        == UserRightsText::parseBaselineFlag(raw));
    return 0;
}
