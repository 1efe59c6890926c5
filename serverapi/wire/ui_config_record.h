#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "field_codec.h"

// A project's interface configuration: the menu texts of the program's configuration file, in nine
// blocks of three forms between a header and three trailing text pairs. The texts are trimmed fields:
// the module sends each one cut to its width less one and without trailing blanks, whatever the
// caller's bytes held. Flag bytes travel unchanged. The stamp is big-endian when the server sends it;
// what the caller hands over is passed on as its bytes stand.
namespace ombrix {

// Form A, 521 bytes: a title, a flag, a long text and twenty items.
struct MenuBlockA {
    static constexpr std::size_t kSize = 521;

    std::string title;
    char flag = 0;
    std::string text;
    std::array<std::string, 20> items;

    bool operator==(const MenuBlockA&) const = default;

    static constexpr auto fields()
    {
        using R = MenuBlockA;
        return std::tuple{
            wire::trimmed(0, 20, &R::title),
            wire::code(20, &R::flag),
            wire::trimmed(21, 100, &R::text),
            wire::trimmed(121, 20, &R::items),
        };
    }
};

static_assert(wire::layoutIsSound<MenuBlockA>());

// Form B, 540 bytes: a title, a long text and twenty items each followed by its own flag.
struct MenuBlockB {
    static constexpr std::size_t kSize = 540;

    std::string title;
    std::string text;
    std::array<std::string, 20> items;
    std::array<char, 20> itemFlags{};

    bool operator==(const MenuBlockB&) const = default;

    static constexpr auto fields()
    {
        using R = MenuBlockB;
        return std::tuple{
            wire::trimmed(0, 20, &R::title),
            wire::trimmed(20, 100, &R::text),
            wire::trimmed(120, 20, &R::items, 21),
            wire::code(140, &R::itemFlags, 21),
        };
    }
};

static_assert(wire::layoutIsSound<MenuBlockB>());

// Form C, 520 bytes: a title, a long text and twenty items, no flags.
struct MenuBlockC {
    static constexpr std::size_t kSize = 520;

    std::string title;
    std::string text;
    std::array<std::string, 20> items;

    bool operator==(const MenuBlockC&) const = default;

    static constexpr auto fields()
    {
        using R = MenuBlockC;
        return std::tuple{
            wire::trimmed(0, 20, &R::title),
            wire::trimmed(20, 100, &R::text),
            wire::trimmed(120, 20, &R::items),
        };
    }
};

static_assert(wire::layoutIsSound<MenuBlockC>());

// A short text of 20 and a long one of 100.
struct MenuTextPair {
    static constexpr std::size_t kSize = 120;

    std::string shortText;
    std::string longText;

    bool operator==(const MenuTextPair&) const = default;

    static constexpr auto fields()
    {
        using R = MenuTextPair;
        return std::tuple{
            wire::trimmed(0, 20, &R::shortText),
            wire::trimmed(20, 100, &R::longText),
        };
    }
};

static_assert(wire::layoutIsSound<MenuTextPair>());

struct UIConfigRecord {
    static constexpr std::size_t kSize = 5192;

    std::int32_t stamp = 0;
    std::array<std::string, 6> headerTexts;
    MenuBlockA block1;
    MenuBlockA block2;
    MenuBlockA block3;
    MenuBlockA block4;
    MenuBlockB block5;
    MenuBlockA block6;
    MenuBlockC block7;
    MenuBlockA block8;
    MenuBlockA block9;
    std::array<MenuTextPair, 3> pairs; // the last byte after them is padding, always zero

    bool operator==(const UIConfigRecord&) const = default;

    static constexpr auto fields()
    {
        using R = UIConfigRecord;
        return std::tuple{
            wire::intBE(0, &R::stamp),
            wire::trimmed(4, 20, &R::headerTexts),
            wire::record(124, &R::block1),
            wire::record(645, &R::block2),
            wire::record(1166, &R::block3),
            wire::record(1687, &R::block4),
            wire::record(2208, &R::block5),
            wire::record(2748, &R::block6),
            wire::record(3269, &R::block7),
            wire::record(3789, &R::block8),
            wire::record(4310, &R::block9),
            wire::record(4831, &R::pairs),
        };
    }
};

static_assert(wire::layoutIsSound<UIConfigRecord>());

} // namespace ombrix
