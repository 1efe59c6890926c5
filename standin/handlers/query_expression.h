#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "standin/store/record_store.h"

namespace standin {

// The query language the stand-in evaluates over a project's records:
//
//     expression := and-term { ("OR" | "||") and-term }
//     and-term   := factor { ("AND" | "&&") factor }
//     factor     := ["NOT" | "!"] ( "(" expression ")" | field operator value )
//     operator   := "=" | "==" | "!=" | "<>" | "<" | "<=" | ">" | ">="
//     value      := a quoted text ('...' or "...") or a bare word
//
// Fields (any letter case): number, task, submitter, owner, reviewer, cost, milestone, priority,
// status, level, review, phase, name, area, summary, release, created, start, end. Numbers, times
// and cost compare as numbers; texts compare exactly, and "=" / "!=" take '*' as any run of
// characters; a single-character code compares with a one-character value as that character and
// with a number n as the code '0' + n. A blank expression takes every record.
class QueryExpression {
public:
    // The parsed expression, or the server's code for what is wrong with it (-801 to -808).
    static std::variant<QueryExpression, std::int32_t> parse(std::string_view text);

    bool matches(const StoredRecord& record) const;

    struct Node;
    ~QueryExpression();
    QueryExpression(QueryExpression&&) noexcept;
    QueryExpression& operator=(QueryExpression&&) noexcept;

private:
    explicit QueryExpression(std::unique_ptr<Node> root);
    std::unique_ptr<Node> m_root; // null: every record
};

} // namespace standin
