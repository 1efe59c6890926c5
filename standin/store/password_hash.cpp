/*
 * Hashes and checks passwords with libsodium. The three public functions first call cache(), which
 * starts the library and picks the random digest key once per process. verify looks for the stored
 * hash among those already verified and runs Argon2 only when it isn't there; sameSecret uses the
 * same keyed digest but not the map.
 */
#include "standin/store/password_hash.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include <sodium.h>

namespace standin {

namespace {

// Argon2id with a few MiB: a stand-in on a developer's machine hashes passwords in milliseconds, and a
// stolen database still costs an attacker a memory-hard hash per guess.
constexpr unsigned long long kOpsLimit = 3;
constexpr std::size_t kMemLimit = 8u << 20;

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

// The mutex guards the map. The key is filled before the object is shared and only read
// afterwards, so digestOf needs no lock.
struct VerifiedCache {
    std::mutex mutex;
    std::array<unsigned char, crypto_generichash_KEYBYTES> key{};
    std::unordered_map<std::string, Digest> verified; // stored hash -> digest of its password
};

VerifiedCache& cache()
{
    // If this throws, the static stays unset and the next call tries again.
    static VerifiedCache* instance = [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot start");
        auto* c = new VerifiedCache;
        randombytes_buf(c->key.data(), c->key.size());
        return c;
    }();
    return *instance;
}

Digest digestOf(std::string_view password, const VerifiedCache& c)
{
    Digest d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(password.data()), password.size(),
        c.key.data(), c.key.size());
    return d;
}

} // namespace

std::string PasswordHash::make(std::string_view password)
{
    cache();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("out of memory hashing a password");
    return out;
}

bool PasswordHash::verify(std::string_view storedHash, std::string_view password)
{
    VerifiedCache& c = cache();
    const Digest d = digestOf(password, c);
    const std::string stored(storedHash);
    {
        std::lock_guard lock(c.mutex);
        auto found = c.verified.find(stored);
        // Once a hash is in the map, the digest decides alone: a wrong password is refused without
        // an Argon2 run.
        if (found != c.verified.end())
            return sodium_memcmp(found->second.data(), d.data(), d.size()) == 0;
    }
    // Runs outside the lock, so slow hashing doesn't hold up other callers. A failed check stores
    // nothing.
    if (crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) != 0)
        return false;
    std::lock_guard lock(c.mutex);
    // With 10,001 entries the map is emptied; each dropped hash then costs one more Argon2 run.
    if (c.verified.size() > 10'000)
        c.verified.clear();
    c.verified[stored] = d;
    return true;
}

bool PasswordHash::sameSecret(std::string_view a, std::string_view b)
{
    const VerifiedCache& c = cache();
    const Digest da = digestOf(a, c);
    const Digest db = digestOf(b, c);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

} // namespace standin
