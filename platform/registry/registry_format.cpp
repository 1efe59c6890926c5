#include "registry_format.h"

#include <cstdio>

namespace registry::detail {

namespace {

void appendQuoted(std::string& out, std::string_view s)
{
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at text[pos] == '"'; leaves pos after the closing quote.
std::optional<std::string> readQuoted(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= text.size())
            return std::nullopt;
        switch (text[pos]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            if (pos + 2 >= text.size())
                return std::nullopt;
            int hi = hexDigit(text[pos + 1]), lo = hexDigit(text[pos + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> readDword(std::string_view digits)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(v);
}

void writeKey(std::string& out, const Key& key, const std::string& path, bool isRoot)
{
    if (!isRoot || !key.values.empty()) {
        out += '[';
        out += path;
        out += "]\n";
    }
    for (const Value& v : key.values) {
        if (v.name.empty())
            out += '@';
        else
            appendQuoted(out, v.name);
        out += '=';
        if (const std::string* s = std::get_if<std::string>(&v.data)) {
            appendQuoted(out, *s);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<std::uint32_t>(std::get<std::int32_t>(v.data)));
            out += buf;
        }
        out += '\n';
    }
    if (!isRoot || !key.values.empty())
        out += '\n';
    for (const Key& sub : key.subkeys)
        writeKey(out, sub, path + '\\' + sub.name, false);
}

} // namespace

std::string serialize(const Tree& tree)
{
    std::string out = "; dravik registry\n\n";
    for (Root r : Tree::allRoots)
        writeKey(out, tree.root(r), Tree::rootName(r), true);
    return out;
}

std::optional<Tree> parse(std::string_view text)
{
    Tree tree;
    Key* current = nullptr;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            if (line.back() != ']')
                return std::nullopt;
            std::string_view inner = line.substr(1, line.size() - 2);
            std::size_t sep = inner.find('\\');
            std::optional<Root> root = Tree::rootFromName(inner.substr(0, sep));
            if (!root)
                return std::nullopt;
            auto parts = splitKeyPath(sep == std::string_view::npos ? std::string_view{} : inner.substr(sep + 1));
            if (!parts || (sep != std::string_view::npos && parts->empty()))
                return std::nullopt;
            current = &tree.findOrCreate(*root, *parts);
            continue;
        }

        if (!current)
            return std::nullopt;
        std::size_t pos = 0;
        std::string name;
        if (line.front() == '@') {
            pos = 1;
        } else {
            auto quoted = readQuoted(line, pos);
            if (!quoted)
                return std::nullopt;
            name = std::move(*quoted);
        }
        if (pos >= line.size() || line[pos] != '=')
            return std::nullopt;
        ++pos;
        std::string_view rest = line.substr(pos);
        if (rest.starts_with("dword:")) {
            auto v = readDword(rest.substr(6));
            if (!v)
                return std::nullopt;
            current->setValue(name, *v);
        } else {
            auto s = readQuoted(line, pos);
            if (!s || pos != line.size())
                return std::nullopt;
            current->setValue(name, std::move(*s));
        }
    }
    return tree;
}

} // namespace registry::detail
