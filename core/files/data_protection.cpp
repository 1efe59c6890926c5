/*
 * Seals and opens short byte strings with libsodium's secret box. protect and unprotect both get
 * their key through key(), which reads the key file after checking its owner and mode; a call from
 * protect may create the file first, one from unprotect may not. The random nonce travels in front
 * of the sealed bytes, so unprotect needs nothing but those bytes and the same key file.
 */
#include "core/files/data_protection.h"

#include "core/files/text_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>
#include <unistd.h>

namespace dravik {

namespace {

bool sodiumReady()
{
    // sodium_init gives 1 when the library was set up before, so 0 and 1 both count; the static
    // keeps the first answer, a failure included, for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A key file is trusted only when it belongs to this user and nobody else may touch it.
bool isPrivate(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.isSymLink() || info.ownerId() != ::geteuid())
        return false;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return !(info.permissions() & others);
}

std::optional<QByteArray> readKey(const QString& file)
{
    if (!isPrivate(file))
        return std::nullopt;
    std::optional<QByteArray> key = TextStore::readBytes(TextFile::ProtectionKey, file);
    // The secret box reads exactly this many bytes, so a shorter key would be read past its end.
    if (!key || key->size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> createKey(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return std::nullopt;
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // Never over a key another run may have just written: that one is read instead.
    TextStore::create(TextFile::ProtectionKey, file, key);
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    // The result comes from the file, not from memory, so that two runs creating a key at once
    // both end up with the one on disk.
    return readKey(file);
}

} // namespace

QString DataProtection::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/dravik/protect.key");
}

DataProtection::DataProtection(QString keyFile)
    : m_keyFile(std::move(keyFile))
{
}

std::optional<QByteArray> DataProtection::key(bool create) const
{
    if (!sodiumReady() || m_keyFile.isEmpty())
        return std::nullopt;
    if (QFileInfo::exists(m_keyFile))
        return readKey(m_keyFile);
    return create ? createKey(m_keyFile) : std::nullopt;
}

std::optional<QByteArray> DataProtection::protect(const QByteArray& plain) const
{
    auto k = key(true);
    if (!k)
        return std::nullopt;
    // 24 bytes of nonce, 16 of tag and the text: a password of 8 bytes takes 48.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh nonce for each call: one key must not seal two texts under the same nonce.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<unsigned long long>(plain.size()), nonce,
        reinterpret_cast<const unsigned char*>(k->constData()));
    sodium_memzero(k->data(), static_cast<size_t>(k->size()));
    return sealed;
}

std::optional<QByteArray> DataProtection::unprotect(const QByteArray& sealed) const
{
    // Keeps the sizes below from going negative; exactly 40 bytes stand for an empty text.
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    auto k = key(false);
    if (!k)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const qsizetype boxSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(boxSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
        nonce + crypto_secretbox_NONCEBYTES, static_cast<unsigned long long>(boxSize), nonce,
        reinterpret_cast<const unsigned char*>(k->constData()));
    sodium_memzero(k->data(), static_cast<size_t>(k->size()));
    if (rc != 0)
        return std::nullopt;
    return plain;
}

} // namespace dravik
