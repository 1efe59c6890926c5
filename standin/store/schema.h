#pragma once

#include <string_view>

namespace standin {

class Database;

// The tables of the stand-in. The core tables (accounts, projects, members, records, links, keyed
// store) are created here; a command family that needs tables of its own declares them where its
// handlers live with a file-scope SchemaPart, and every part is applied, in name order, each time the
// database is opened. Parts use CREATE ... IF NOT EXISTS so applying them again changes nothing.
class SchemaPart {
public:
    SchemaPart(std::string_view name, std::string_view sql);
};

// Creates whatever is missing: the core tables, then every registered part.
void applySchema(Database& db);

} // namespace standin
