// The calendar template file (calendar.tsw) against raw bytes: the entries and each entry's holiday
// preview are read without failing, and a count line larger than the file gives no more entries
// than the file holds.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "wizard/calendar_templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik::wizard;
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<CalendarTemplate> list = parseCalendarTemplates(file);
    FUZZ_CHECK(qsizetype(list.size()) * 4 <= file.size());
    for (const CalendarTemplate& t : list) {
        holidayPreview(t.text);
        FUZZ_CHECK(findCalendarTemplate(list, t.name) != nullptr);
    }
    return 0;
}
