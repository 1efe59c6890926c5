/*
 * Turns a query text into a tree of comparisons and tests stored records against it. The text
 * passes through tokenize, a recursive-descent Parser builds Nodes from the tokens, and matches
 * walks the finished tree with Node::eval. Syntax errors leave the Parser as thrown result codes,
 * which parse catches and hands back in its variant. Operands stay in the tree as text and are
 * converted at each evaluation, according to the kind that the field table gives their field.
 */
#include "standin/handlers/query_expression.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "serverapi/wire/numbers.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/record_bounds.h"

namespace standin {

namespace {

enum class FieldKind {
    Number,
    Cost,
    Code,
    Text
};

struct FieldRef {
    std::string_view name;
    FieldKind kind;
};

// Names are in lower case because comparison lowers the typed word before the lookup. A field
// added here needs its own arm in Node::eval as well: the last arm of each chain there takes
// whatever is not listed, so an unlisted Number field would read plannedEnd.
constexpr FieldRef kFields[] = {
    { "number", FieldKind::Number },
    { "task", FieldKind::Text },
    { "submitter", FieldKind::Text },
    { "owner", FieldKind::Text },
    { "reviewer", FieldKind::Text },
    { "cost", FieldKind::Cost },
    { "milestone", FieldKind::Code },
    { "priority", FieldKind::Code },
    { "status", FieldKind::Code },
    { "level", FieldKind::Code },
    { "review", FieldKind::Code },
    { "phase", FieldKind::Code },
    { "name", FieldKind::Text },
    { "area", FieldKind::Text },
    { "summary", FieldKind::Text },
    { "release", FieldKind::Text },
    { "created", FieldKind::Number },
    { "start", FieldKind::Number },
    { "end", FieldKind::Number },
};

enum class Op {
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge
};

// Quoted text has its own kind so that 'and' in quotes is a value and not a logical word. The
// quotes themselves are not kept in value.
struct Token {
    enum Kind {
        Word,
        Text,
        Operator,
        Open,
        Close,
        End
    } kind;
    std::string value;
};

// Splits the expression; nullopt for an unterminated quote.
std::optional<std::vector<Token>> tokenize(std::string_view s)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(' || c == ')') {
            out.push_back({ c == '(' ? Token::Open : Token::Close, std::string(1, c) });
            ++i;
        } else if (c == '\'' || c == '"') {
            // There is no escape character: the text ends at the next quote of the same sort, so a
            // value with an apostrophe has to stand in double quotes.
            const std::size_t close = s.find(c, i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            out.push_back({ Token::Text, std::string(s.substr(i + 1, close - i - 1)) });
            i = close + 1;
        } else if (std::string_view("=!<>&|").find(c) != std::string_view::npos) {
            std::size_t j = i + 1;
            // The whole run becomes one token, which keeps >= from splitting into > and =.
            // Neighbouring operators therefore need a space: "&& !" gives two tokens, "&&!" a
            // single one that no rule accepts.
            while (j < s.size() && std::string_view("=!<>&|").find(s[j]) != std::string_view::npos)
                ++j;
            out.push_back({ Token::Operator, std::string(s.substr(i, j - i)) });
            i = j;
        } else {
            std::size_t j = i;
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))
                && std::string_view("()=!<>&|'\"").find(s[j]) == std::string_view::npos)
                ++j;
            out.push_back({ Token::Word, std::string(s.substr(i, j - i)) });
            i = j;
        }
    }
    // End closes every list, so the Parser can peek without a bounds check, and a blank text
    // yields this token alone.
    out.push_back({ Token::End, {} });
    return out;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(
        out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<Op> opOf(std::string_view text)
{
    if (text == "=" || text == "==")
        return Op::Eq;
    if (text == "!=" || text == "<>")
        return Op::Ne;
    if (text == "<")
        return Op::Lt;
    if (text == "<=")
        return Op::Le;
    if (text == ">")
        return Op::Gt;
    if (text == ">=")
        return Op::Ge;
    return std::nullopt;
}

template <class T> bool compare(const T& a, Op op, const T& b)
{
    switch (op) {
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return a != b;
    case Op::Lt:
        return a < b;
    case Op::Le:
        return a <= b;
    case Op::Gt:
        return a > b;
    case Op::Ge:
        return a >= b;
    }
    return false;
}

} // namespace

// Not uses left only, And and Or use both children, and the members from field down matter only to
// Compare.
struct QueryExpression::Node {
    enum Kind {
        And,
        Or,
        Not,
        Compare
    } kind = Compare;
    std::unique_ptr<Node> left, right;
    std::string field;
    FieldKind fieldKind = FieldKind::Text;
    Op op = Op::Eq;
    std::string value;

    bool eval(const StoredRecord& r) const
    {
        switch (kind) {
        case And:
            return left->eval(r) && right->eval(r);
        case Or:
            return left->eval(r) || right->eval(r);
        case Not:
            return !left->eval(r);
        case Compare:
            break;
        }
        const ombrix::TaskListRecord& f = r.fields;
        switch (fieldKind) {
        case FieldKind::Number: {
            const std::int64_t v = field == "number" ? f.recordNumber
                : field == "created"                 ? f.creationTime
                : field == "start"                   ? f.plannedStart
                                                     : f.plannedEnd;
            return compare<std::int64_t>(v, op, ombrix::numbers::leadingInteger(value));
        }
        case FieldKind::Cost:
            return compare(ombrix::numbers::leadingReal(f.cost), op, ombrix::numbers::leadingReal(value));
        case FieldKind::Code: {
            const char v = field == "milestone" ? f.milestone
                : field == "priority"           ? f.priority
                : field == "status"             ? f.status
                : field == "level"              ? f.outlineLevel
                : field == "review"             ? f.reviewStatus
                                                : f.flags;
            const bool digits = !value.empty()
                && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
            // One character stands for itself and a longer run of digits for '0' plus its number:
            // "5" gives 53, the code '5', and "12" gives 48 + 12 = 60. Anything else, an empty
            // value included, becomes -1, which equals no code because the record's character is
            // read as unsigned.
            const std::int64_t wanted = value.size() == 1 ? static_cast<unsigned char>(value[0])
                : digits ? '0' + std::min<std::int64_t>(ombrix::numbers::leadingInteger(value), 255)
                         : -1;
            return compare<std::int64_t>(static_cast<unsigned char>(v), op, wanted);
        }
        case FieldKind::Text:
            break;
        }
        const std::string& v = field == "task" ? f.taskNumber
            : field == "submitter"             ? f.savedBy
            : field == "owner"                 ? f.owner
            : field == "reviewer"              ? f.reviewer
            : field == "name"                  ? f.name
            : field == "area"                  ? f.functionalArea
            : field == "summary"               ? f.summary
                                               : r.release;
        if (op == Op::Eq)
            return RecordBounds::patternMatches(value, v);
        if (op == Op::Ne)
            return !RecordBounds::patternMatches(value, v);
        // The ordering operators compare character by character, with case counting and '*' as an
        // ordinary character. Task "9" is thus not below "10", since '9' sorts after '1'.
        return compare(v, op, value);
    }
};

namespace {

// Evaluation recurses through the tree, so its size is bounded: deeper nesting or more terms than
// these are refused as an expression the server can't evaluate.
constexpr int kMaxDepth = 64;
// Depth alone would not stop a long flat chain, because each factor returns before the next
// begins. 500 comparisons need 499 joins, 999 nodes in all, and the tree leans left, so eval
// recurses about 500 levels on it.
constexpr int kMaxNodes = 1000;

class Parser {
public:
    explicit Parser(std::vector<Token> tokens)
        : m_tokens(std::move(tokens))
    {
    }

    // The root, or throws the error code.
    std::unique_ptr<QueryExpression::Node> parseAll()
    {
        auto root = expression();
        const Token& t = peek();
        // Tokens left after a whole expression are an error: a stray ")" is reported as a
        // parenthesis fault, anything else, as in "cost = 5 owner = x", as a missing logical
        // operator.
        if (t.kind == Token::Close)
            throw ombrix::kQueryParenthesis;
        if (t.kind != Token::End)
            throw ombrix::kQueryLogical;
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    // The position never moves past End, so taking at the end of the text returns End again and
    // the caller reports the fault.
    Token take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    bool takeLogical(std::string_view word, std::string_view symbol)
    {
        const Token& t = peek();
        if ((t.kind == Token::Word && lower(t.value) == word) || (t.kind == Token::Operator && t.value == symbol)) {
            // Only a Word or an Operator is stepped over here, and End still follows it, so m_pos
            // stays in range.
            ++m_pos;
            return true;
        }
        return false;
    }

    std::unique_ptr<QueryExpression::Node> join(QueryExpression::Node::Kind kind,
        std::unique_ptr<QueryExpression::Node> a, std::unique_ptr<QueryExpression::Node> b)
    {
        auto n = newNode();
        n->kind = kind;
        n->left = std::move(a);
        n->right = std::move(b);
        return n;
    }

    // Calling andTerm for each operand makes AND bind tighter than OR: "a or b and c" groups as "a
    // or (b and c)".
    std::unique_ptr<QueryExpression::Node> expression()
    {
        auto left = andTerm();
        while (takeLogical("or", "||"))
            left = join(QueryExpression::Node::Or, std::move(left), andTerm());
        return left;
    }

    std::unique_ptr<QueryExpression::Node> andTerm()
    {
        auto left = factor();
        while (takeLogical("and", "&&"))
            left = join(QueryExpression::Node::And, std::move(left), factor());
        return left;
    }

    std::unique_ptr<QueryExpression::Node> newNode()
    {
        if (++m_nodes > kMaxNodes)
            throw ombrix::kBadQuery;
        return std::make_unique<QueryExpression::Node>();
    }

    struct Deeper {
        explicit Deeper(int& depth)
            : depth(depth)
        {
            // The outermost factor counts as 1, so 63 nested parentheses pass and a 64th is
            // refused. Each NOT counts as a level too.
            if (++depth > kMaxDepth)
                throw ombrix::kBadQuery;
        }
        ~Deeper() { --depth; }
        int& depth;
    };

    std::unique_ptr<QueryExpression::Node> factor()
    {
        const Deeper deeper(m_depth);
        if (takeLogical("not", "!")) {
            auto n = newNode();
            n->kind = QueryExpression::Node::Not;
            // NOT covers just the next factor: in "not a and b" only a is negated.
            n->left = factor();
            return n;
        }
        if (peek().kind == Token::Open) {
            take();
            auto inner = expression();
            if (take().kind != Token::Close)
                throw ombrix::kQueryParenthesis;
            return inner;
        }
        if (peek().kind == Token::Close)
            throw ombrix::kQueryParenthesis;
        return comparison();
    }

    std::unique_ptr<QueryExpression::Node> comparison()
    {
        const Token fieldToken = take();
        // Running out of text here, as after a trailing "and", has its own code, apart from that
        // of an unknown field.
        if (fieldToken.kind == Token::End)
            throw ombrix::kQueryWrong;
        if (fieldToken.kind != Token::Word)
            throw ombrix::kQueryNoField;
        const std::string name = lower(fieldToken.value);
        const auto field
            = std::find_if(std::begin(kFields), std::end(kFields), [&](const FieldRef& f) { return f.name == name; });
        if (field == std::end(kFields))
            throw ombrix::kQueryNoField;
        const Token opToken = take();
        const auto op = opToken.kind == Token::Operator ? opOf(opToken.value) : std::nullopt;
        if (!op)
            throw ombrix::kQueryNoOperator;
        const Token valueToken = take();
        if (valueToken.kind != Token::Word && valueToken.kind != Token::Text)
            throw ombrix::kQueryNoValue;
        auto n = newNode();
        n->field = name;
        n->fieldKind = field->kind;
        n->op = *op;
        n->value = valueToken.value;
        return n;
    }

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_depth = 0;
    int m_nodes = 0;
};

} // namespace

QueryExpression::QueryExpression(std::unique_ptr<Node> root)
    : m_root(std::move(root))
{
}

// The destructor and the moves are defined here because unique_ptr needs the complete Node to
// delete it, and the header only declares that type.
QueryExpression::~QueryExpression() = default;
QueryExpression::QueryExpression(QueryExpression&&) noexcept = default;
QueryExpression& QueryExpression::operator=(QueryExpression&&) noexcept = default;

std::variant<QueryExpression, std::int32_t> QueryExpression::parse(std::string_view text)
{
    auto tokens = tokenize(text);
    if (!tokens)
        return ombrix::kQueryWrong;
    if (tokens->size() == 1)
        return QueryExpression(nullptr);
    // A handler for std::int32_t takes no other integer type, so every code the Parser throws must
    // have exactly this type.
    try {
        return QueryExpression(Parser(std::move(*tokens)).parseAll());
    } catch (std::int32_t code) {
        return code;
    }
}

bool QueryExpression::matches(const StoredRecord& record) const
{
    return !m_root || m_root->eval(record);
}

} // namespace standin
