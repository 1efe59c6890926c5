#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

// What every fuzz target shares: the input as the text a reader is given, and a check that ends the
// run as a finding (libFuzzer keeps the input) when a property does not hold.
namespace fuzzcheck {

// Texts reach the readers as UTF-8 from the module; malformed sequences become replacement
// characters the way the program's own conversion makes them.
inline QString text(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A text free of the angle brackets that make the tags of every tagged text. The formats have no
// escapes, so a value holding markup of its own is not one the writer can represent; the readers
// still take such texts without failing.
inline bool plain(const QString& text)
{
    return !text.contains(u'<') && !text.contains(u'>');
}

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::abort();
}

// Reading what was written gives back what was read: x2 = read(write(x1)) is a value the writer
// wrote (whatever the first reading made of raw text), so when it is one the format can represent,
// read(write(x2)) must be x2 exactly.
template <class Value, class Read, class Write, class Representable>
void expectStable(const char* what, const Value& x1, Read read, Write write, Representable representable)
{
    const Value x2 = read(write(x1));
    if (!representable(x2))
        return;
    const auto written = write(x2);
    const Value x3 = read(written);
    if (!(x3 == x2)) {
        std::fprintf(stderr, "%s: read(write(x)) != x\n", what);
        if constexpr (std::is_same_v<std::decay_t<decltype(written)>, QString>) {
            const auto shown = [](QString t) { return t.replace(QChar(0), QStringLiteral("\\0")).toUtf8(); };
            std::fprintf(
                stderr, "written:\n%s\nwritten again:\n%s\n", shown(written).constData(), shown(write(x3)).constData());
        }
        std::abort();
    }
}

template <class Value, class Read, class Write>
void expectStable(const char* what, const Value& x1, Read read, Write write)
{
    expectStable(what, x1, read, write, [](const Value&) { return true; });
}

} // namespace fuzzcheck

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzcheck::fail(#condition, __FILE__, __LINE__);                                                           \
    } while (false)
