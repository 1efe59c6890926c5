/*
 * Holds the registry in memory as fixed roots with nested subkeys and values, matched without
 * regard to ASCII case. A path is split into components first, and the tree then walks them one
 * level at a time from a root. Subkeys stay sorted by folded name for binary search, while values
 * keep their insertion order and are scanned. Both kinds of lookup rely on the folded name stored
 * beside the original.
 */
#include "registry_tree.h"

#include <algorithm>
#include <utility>

#include "platform/work_count.h"

namespace registry::detail {

namespace {

char foldChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only name is folded here, character by character and without a copy; folded must already be in
// folded form, or an upper-case letter in it would never match.
bool sameFolded(std::string_view folded, std::string_view name)
{
    platform::WorkCount::add(1);
    if (folded.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (folded[i] != foldChar(name[i]))
            return false;
    return true;
}

// The place of a folded name among sorted subkeys, each comparison counted.
template <typename Keys> auto placeOf(Keys& subkeys, const std::string& folded)
{
    return std::lower_bound(subkeys.begin(), subkeys.end(), folded, [](const Key& k, const std::string& f) {
        platform::WorkCount::add(1);
        return k.folded < f;
    });
}

} // namespace

std::string foldCase(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = foldChar(c);
    return out;
}

// The parts are views into keyPath, so its text must outlive them. "A\B" gives two parts, while
// "A\", "\A" and "A\\B" are refused for their empty part.
std::optional<std::vector<std::string_view>> splitKeyPath(std::string_view keyPath)
{
    std::vector<std::string_view> parts;
    if (keyPath.empty())
        return parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = keyPath.find('\\', start);
        std::string_view part
            = keyPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part.size() > maxKeyNameLength)
            return std::nullopt;
        // Read as unsigned, since with a signed char the bytes of UTF-8 sequences would be
        // negative and fail the test below.
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f)
                return std::nullopt;
        // Checked before adding, so exactly maxKeyDepth parts still pass and one more is refused.
        if (parts.size() == maxKeyDepth)
            return std::nullopt;
        parts.push_back(part);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

Key* Key::findSubkey(std::string_view name)
{
    // as_const selects the const overload; without it this would call itself forever. Casting the
    // const away is sound because this object isn't const here.
    return const_cast<Key*>(std::as_const(*this).findSubkey(name));
}

const Key* Key::findSubkey(std::string_view name) const
{
    const std::string folded = foldCase(name);
    auto it = placeOf(subkeys, folded);
    return (it != subkeys.end() && it->folded == folded) ? &*it : nullptr;
}

// Inserting at the place the search found keeps the subkeys sorted and free of duplicates. An
// existing key keeps its first spelling. The reference, like any pointer to a sibling, holds only
// until this key's subkeys are next added to or removed.
Key& Key::subkeyOrCreate(std::string_view name)
{
    std::string folded = foldCase(name);
    auto it = placeOf(subkeys, folded);
    if (it != subkeys.end() && it->folded == folded)
        return *it;
    // Every later sibling moves up one place.
    platform::WorkCount::add(static_cast<std::uint64_t>(subkeys.end() - it));
    Key k;
    k.name = std::string(name);
    k.folded = std::move(folded);
    return *subkeys.insert(it, std::move(k));
}

bool Key::removeSubkey(std::string_view name)
{
    const std::string folded = foldCase(name);
    auto it = placeOf(subkeys, folded);
    if (it == subkeys.end() || it->folded != folded)
        return false;
    platform::WorkCount::add(static_cast<std::uint64_t>(subkeys.end() - it));
    subkeys.erase(it);
    return true;
}

const Value* Key::findValue(std::string_view name) const
{
    for (const Value& v : values)
        if (sameFolded(v.folded, name))
            return &v;
    return nullptr;
}

// A new value goes at the end, after the scan has shown that no value has this name in any case.
void Key::setValue(std::string_view name, std::variant<std::string, std::int32_t> data)
{
    for (Value& v : values) {
        // The name keeps the case it was first given, as the registry does.
        if (sameFolded(v.folded, name)) {
            v.data = std::move(data);
            return;
        }
    }
    values.push_back(Value{ std::string(name), foldCase(name), std::move(data) });
}

bool Key::removeValue(std::string_view name)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const Value& v) { return sameFolded(v.folded, name); });
    if (it == values.end())
        return false;
    platform::WorkCount::add(static_cast<std::uint64_t>(values.end() - it));
    values.erase(it);
    return true;
}

Tree::Tree()
{
    for (Root r : allRoots) {
        m_roots[index(r)].name = rootName(r);
        m_roots[index(r)].folded = foldCase(rootName(r));
    }
}

const Key* Tree::find(Root r, const std::vector<std::string_view>& path) const
{
    const Key* k = &root(r);
    for (std::string_view part : path) {
        k = k->findSubkey(part);
        if (!k)
            return nullptr;
    }
    return k;
}

Key* Tree::find(Root r, const std::vector<std::string_view>& path)
{
    return const_cast<Key*>(std::as_const(*this).find(r, path));
}

// Each step adds only to the children of the current key, so k stays valid on the way down. An
// empty path gives the root itself.
Key& Tree::findOrCreate(Root r, const std::vector<std::string_view>& path)
{
    Key* k = &root(r);
    for (std::string_view part : path)
        k = &k->subkeyOrCreate(part);
    return *k;
}

const char* Tree::rootName(Root r)
{
    switch (r) {
    case Root::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case Root::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case Root::CurrentUser:
        return "HKEY_CURRENT_USER";
    }
    return "";
}

// Both sides are folded, so "hkey_current_user" matches, but the name must be whole: "HKCU" gives
// nullopt.
std::optional<Root> Tree::rootFromName(std::string_view name)
{
    for (Root r : allRoots)
        if (foldCase(name) == foldCase(rootName(r)))
            return r;
    return std::nullopt;
}

} // namespace registry::detail
