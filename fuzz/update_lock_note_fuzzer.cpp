// The note of an update lock, read from the user's data folder, and the PC's name the server sends
// with a lock's status: the note's reader never fails, and a note it reads is written and read back the
// same; the adapter address found in a name is always twelve hex digits, or none.
#include <QByteArray>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

#include "core/server/update_lock_holder.h"
#include "core/server/update_lock_note.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<UpdateLockNote> note = UpdateLockNote::parse(bytes)) {
        const std::optional<UpdateLockNote> again = UpdateLockNote::parse(note->format());
        FUZZ_CHECK(again && *again == *note);
    }
    static const QRegularExpression twelveHexDigits(QStringLiteral("^[0-9A-F]{12}$"));
    const QString address = UpdateLockHolder::adapterAddressIn(fuzzcheck::text(data, size));
    FUZZ_CHECK(address.isEmpty() || twelveHexDigits.match(address).hasMatch());
    return 0;
}
