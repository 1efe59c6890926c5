/*
 * Turns the registry tree into text and back. Writing walks each root depth-first and puts out a
 * bracketed path per key, followed by its values as quoted texts or hexadecimal dwords. Reading
 * goes line by line, resolves each bracketed path to a node number in a staging list, and adds the
 * values that follow to that node; only when the last line is understood does the list become a
 * tree. The two sides must agree on the escapes, the '@' for the default value and the dword form,
 * and one refused line refuses the whole text.
 */
#include "registry_format.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/work_count.h"

namespace registry::detail {

namespace {

// Every byte that could end the line or the quotes early is escaped, so a value takes exactly one
// line. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text as it is.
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
            // pos is on the x, and both digits must lie inside the text. For \x1f, hi is 1 and lo
            // is 15, so the byte is 1 * 16 + 15 = 31.
            if (pos + 2 >= text.size())
                return std::nullopt;
            int hi = hexDigit(text[pos + 1]), lo = hexDigit(text[pos + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Stops on the second digit; the loop's own ++pos steps past it.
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
    // Eight digits fill 32 bits exactly, so v can't overflow below.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    // The bits are kept: ffffffff becomes -1, the reverse of the cast writeKeyText makes.
    return static_cast<std::int32_t>(v);
}

void writeKeyText(std::string& out, const Key& key, const std::string& path, bool isRoot)
{
    platform::WorkCount::add(1 + key.values.size());
    // A root without values needs no line of its own, as the reader starts with the roots in
    // place. Any other key gets one even when it has no values, or an empty key without subkeys
    // would be gone after the next read.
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
}

// Every key of a root in depth-first order, parents before their subkeys. One path buffer is cut back
// and extended as the walk goes, and the stack is our own, so a deep tree costs neither the call
// stack nor a copy of its path per key.
void writeRoot(std::string& out, const Key& root, const char* rootName)
{
    struct Frame {
        const Key* key;
        std::size_t next;
        std::size_t pathLength;
    };
    std::string path = rootName;
    writeKeyText(out, root, path, true);
    std::vector<Frame> stack{ { &root, 0, path.size() } };
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.key->subkeys.size()) {
            stack.pop_back();
            continue;
        }
        // next moves on before the push below, which may move the frames and leave top dangling.
        // sub lies in the tree, not in the stack, so its address holds.
        const Key& sub = top.key->subkeys[top.next++];
        // Drops whatever the previous subkey's branch appended: after A\B\C, the next subkey of A
        // starts again from A.
        path.resize(top.pathLength);
        path += '\\';
        path += sub.name;
        writeKeyText(out, sub, path, false);
        stack.push_back({ &sub, 0, path.size() });
    }
}

// The keys of the file as it is read: a flat list where a key is found by its parent and folded
// name, turned into the tree once the whole text is understood.
class StagedTree {
public:
    StagedTree()
    {
        // rootNode takes a root's enum number as its index here, so allRoots has to list the roots
        // in enum order.
        for (Root r : Tree::allRoots)
            m_nodes.push_back(Node{ Tree::rootName(r), foldCase(Tree::rootName(r)), {} });
    }

    std::size_t rootNode(Root r) const { return static_cast<std::size_t>(r); }

    // Returns the node for name under parent, making it when new. A path listed twice, or in other
    // letter case, leads to the same node, and a parent with no line of its own is made on the way
    // to its subkey.
    std::size_t child(std::size_t parent, std::string_view name)
    {
        platform::WorkCount::add(1);
        std::string folded = foldCase(name);
        // The index is the one the push below will fill. The map gets a copy of folded, so the
        // original can still be moved into the node.
        auto [it, added] = m_keys.try_emplace(NameInKey{ parent, folded }, m_nodes.size());
        if (added) {
            m_nodes.push_back(Node{ std::string(name), std::move(folded), {} });
            m_children.emplace_back(parent, it->second);
        }
        return it->second;
    }

    // The first name's case and place stay; the last data wins.
    void setValue(std::size_t node, std::string name, std::variant<std::string, std::int32_t> data)
    {
        platform::WorkCount::add(1);
        std::string folded = foldCase(name);
        auto [it, added] = m_values.try_emplace(NameInKey{ node, folded }, m_nodes[node].values.size());
        if (added)
            m_nodes[node].values.push_back(Value{ std::move(name), std::move(folded), std::move(data) });
        else
            m_nodes[node].values[it->second].data = std::move(data);
    }

    Tree build() &&
    {
        // A subkey always comes after its parent in the list, so filling keys from the last one back
        // finishes every subkey before its parent takes it.
        std::vector<Key> keys(m_nodes.size());
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            keys[i].name = std::move(m_nodes[i].name);
            keys[i].folded = std::move(m_nodes[i].folded);
            keys[i].values = std::move(m_nodes[i].values);
        }
        std::vector<std::vector<std::size_t>> subkeys(m_nodes.size());
        for (const auto& [parent, node] : m_children)
            subkeys[parent].push_back(node);
        // With a at 3 under root 1 and a\b at 4, key 4 moves into 3 first, and 3, now complete,
        // moves into 1.
        for (std::size_t i = m_nodes.size(); i-- > 0;) {
            std::vector<std::size_t>& list = subkeys[i];
            // Sorting comes before the moves, as the comparison reads the folded names still in
            // keys. Values are not sorted and keep the order they were added in.
            std::sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) {
                platform::WorkCount::add(1);
                return keys[a].folded < keys[b].folded;
            });
            platform::WorkCount::add(list.size());
            keys[i].subkeys.reserve(list.size());
            for (std::size_t sub : list)
                keys[i].subkeys.push_back(std::move(keys[sub]));
        }
        Tree tree;
        for (Root r : Tree::allRoots)
            tree.root(r) = std::move(keys[rootNode(r)]);
        return tree;
    }

private:
    struct Node {
        std::string name;
        std::string folded;
        std::vector<Value> values;
    };
    struct NameInKey {
        std::size_t key;
        std::string folded;
        friend bool operator==(const NameInKey&, const NameInKey&) = default;
    };
    struct NameHash {
        std::size_t operator()(const NameInKey& n) const
        {
            // Both parts count, so the same name under different parents spreads out; a clash
            // costs only time, as equality compares both.
            return std::hash<std::string>()(n.folded) ^ (std::hash<std::size_t>()(n.key) * 0x9e3779b97f4a7c15ULL);
        }
    };
    std::vector<Node> m_nodes;
    std::vector<std::pair<std::size_t, std::size_t>> m_children;
    std::unordered_map<NameInKey, std::size_t, NameHash> m_keys;
    std::unordered_map<NameInKey, std::size_t, NameHash> m_values;
};

} // namespace

std::string serialize(const Tree& tree)
{
    std::string out = "; dravik registry\n\n";
    for (Root r : Tree::allRoots)
        writeRoot(out, tree.root(r), Tree::rootName(r));
    return out;
}

std::optional<Tree> parse(std::string_view text, std::string* error)
{
    StagedTree staged;
    std::optional<std::size_t> current;
    std::size_t lineStart = 0;
    std::size_t lineNo = 0;
    const auto refuse = [&](const char* why) -> std::optional<Tree> {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (lineStart < text.size()) {
        ++lineNo;
        platform::WorkCount::add(1);
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // After a last line without a newline this is past the end, which ends the loop.
        lineStart = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;

        if (line.front() == '[') {
            // A lone '[' fails here too, so past this check the line has at least two characters
            // and size() - 2 can't wrap.
            if (line.back() != ']')
                return refuse("a key line without its closing ']'");
            std::string_view inner = line.substr(1, line.size() - 2);
            std::size_t sep = inner.find('\\');
            std::optional<Root> root = Tree::rootFromName(inner.substr(0, sep));
            if (!root)
                return refuse("a key outside the three roots");
            auto parts = splitKeyPath(sep == std::string_view::npos ? std::string_view{} : inner.substr(sep + 1));
            // Without a separator the line names the root itself; with one, something has to
            // follow it, so a root name ending in '\' is refused.
            if (!parts || (sep != std::string_view::npos && parts->empty()))
                return refuse("a key path with an empty, overlong or unprintable name, or more than 512 keys deep");
            std::size_t node = staged.rootNode(*root);
            for (std::string_view part : *parts)
                node = staged.child(node, part);
            // Values go to this key until the next key line; blank lines and comments don't end
            // it.
            current = node;
            continue;
        }

        if (!current)
            return refuse("a value before the first key");
        std::size_t pos = 0;
        std::string name;
        if (line.front() == '@') {
            pos = 1;
        } else {
            auto quoted = readQuoted(line, pos);
            if (!quoted)
                return refuse("a value name that is not a quoted text");
            name = std::move(*quoted);
        }
        if (pos >= line.size() || line[pos] != '=')
            return refuse("a value without '='");
        ++pos;
        std::string_view rest = line.substr(pos);
        if (rest.starts_with("dword:")) {
            auto v = readDword(rest.substr(6));
            if (!v)
                return refuse("a dword that is not 1 to 8 hexadecimal digits");
            staged.setValue(*current, std::move(name), *v);
        } else {
            // Read from line rather than rest so that pos can be held against the line's end:
            // anything after the closing quote, even a space, refuses the file.
            auto s = readQuoted(line, pos);
            if (!s || pos != line.size())
                return refuse("a value that is neither a quoted text nor a dword");
            staged.setValue(*current, std::move(name), std::move(*s));
        }
    }
    // An empty text gets here too and gives roots without keys.
    return std::move(staged).build();
}

} // namespace registry::detail
