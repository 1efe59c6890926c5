#pragma once

#include <string>
#include <string_view>

namespace standin {

// Passwords are stored only as libsodium password hashes (Argon2id, salted). Every request carries
// the caller's password again, so a password once verified against a stored hash is remembered for
// the life of the process under a keyed digest (a random key per process): later requests cost a
// hash of a few bytes, not a fresh Argon2 run, and the password itself is never kept.
class PasswordHash {
public:
    static std::string make(std::string_view password);
    static bool verify(std::string_view storedHash, std::string_view password);
    // For the administrator's password, which is a setting and not stored here: equal, in time that
    // doesn't depend on where the texts differ.
    static bool sameSecret(std::string_view a, std::string_view b);
};

} // namespace standin
