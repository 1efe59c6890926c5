#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/com/guid.h"

// Who the module is: its names, version texts, type library and the three classes with the
// identifiers and ProgIDs their registration writes. Nothing in the program depends on the GUID values;
// they only have to stay fixed from one build to the next.
namespace ombrix::identity {

inline constexpr std::string_view kModuleName = "VelmoraOmbrix";

inline constexpr std::array<std::uint16_t, 4> kFileVersion{ 3, 0, 0, 0 };
inline constexpr std::string_view kVersionText = "3, 0, 0, 0";
inline constexpr std::string_view kFileDescription = "VelmoraOmbrix Module";
inline constexpr std::string_view kInternalName = "VelmoraOmbrix";
inline constexpr std::string_view kOriginalFilename = "VelmoraOmbrix.DLL";
inline constexpr std::string_view kProductName = "VelmoraOmbrix Module";
inline constexpr std::string_view kSpecialBuild = "20NOV2002";
inline constexpr std::uint16_t kVersionLanguage = 0x0409; // US English
inline constexpr std::uint16_t kVersionCodePage = 0x04B0; // Unicode

// The type library: the member tables of the three classes stand in for its contents.
inline constexpr com::GUID kLibId{ 0x81D76784, 0xBFEB, 0x446C, { 0xB2, 0xB9, 0x70, 0x9A, 0x80, 0x58, 0x66, 0x0C } };
inline constexpr std::string_view kTypeLibName = "VELMORAOMBRIXLib";
inline constexpr std::string_view kTypeLibVersion = "1.0";
inline constexpr std::uint32_t kTypeLibLocale = 1033;
inline constexpr std::string_view kTypeLibHelpString = "VelmoraOmbrix 1.0 Type Library";

inline constexpr com::CLSID kClsidOmbrix7{ 0xFC5BE21F, 0x5CCC, 0x4A6B,
    { 0x87, 0x3E, 0xC7, 0xD2, 0x23, 0xCF, 0x51, 0x28 } };
inline constexpr com::IID kIidIOmbrix7{ 0x3440ADE6, 0xB7C7, 0x4D23,
    { 0xA4, 0x12, 0xE8, 0x8F, 0xB4, 0x70, 0x95, 0x06 } };
inline constexpr com::CLSID kClsidPallido{ 0x0C33C0AB, 0xB18A, 0x458F,
    { 0xB7, 0x8E, 0x36, 0x2C, 0xEB, 0x5E, 0xEC, 0xB2 } };
inline constexpr com::IID kIidIPallido{ 0xCC869AD2, 0x7C98, 0x4FFD,
    { 0x8D, 0x28, 0xF3, 0xF2, 0xFF, 0x8C, 0xF5, 0xF1 } };
inline constexpr com::CLSID kClsidQuorvex2{ 0x04DD0371, 0x6490, 0x4E37,
    { 0x98, 0xE0, 0x2A, 0xBF, 0x6B, 0x16, 0x05, 0xF6 } };
inline constexpr com::IID kIidIQuorvex2{ 0xEE4B3840, 0xA231, 0x494C,
    { 0x97, 0x19, 0x98, 0xC8, 0x3E, 0x3B, 0xDB, 0xC8 } };

// One creatable class as its registration describes it.
struct ClassIdentity {
    com::CLSID clsid;
    com::IID iid;
    std::string_view className;
    std::string_view interfaceName;
    std::string_view interfaceText;
    std::string_view description;
    std::string_view progId;
    std::string_view versionIndependentProgId;
    int registrationScript;
};

inline constexpr ClassIdentity kOmbrix7{ kClsidOmbrix7, kIidIOmbrix7, "Ombrix7", "IOmbrix7", "IOmbrix7 Interface",
    "Ombrix7 Class", "Velmora.Ombrix.1", "Velmora.Ombrix", 102 };
inline constexpr ClassIdentity kPallido{ kClsidPallido, kIidIPallido, "Pallido", "IPallido", "IPallido Interface",
    "Pallido Class", "VelmoraOmbrix.Pallido.1", "VelmoraOmbrix.Pallido", 103 };
inline constexpr ClassIdentity kQuorvex2{ kClsidQuorvex2, kIidIQuorvex2, "Quorvex2", "IQuorvex2", "IQuorvex2 Interface",
    "Quorvex2 Class", "VelmoraOmbrix.Quorvex2.1", "VelmoraOmbrix.Quorvex2", 104 };

inline constexpr std::array<ClassIdentity, 3> kClasses{ kOmbrix7, kPallido, kQuorvex2 };

} // namespace ombrix::identity
