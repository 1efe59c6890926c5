#pragma once

namespace standin {

struct ServerConfig;

// With --admin-as, the administrator account is answered in that project as a member of the type
// given: it gets what such a member has, an account of its own (mail option, name, address) and a
// membership of that type, so that every request a member of that type makes is answered for it.
// Nothing happens without the option or while the project does not exist; the account keeps what
// an earlier run left in it, its type set anew.
void enrolAdminAs(const ServerConfig& config);

} // namespace standin
