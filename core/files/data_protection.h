#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace dravik {

// Protects small secrets (a password) so that only the same user on the same machine can recover
// them: libsodium's secret box under a per-user key kept in a key file that only its owner may
// read (mode 0600). The key file is created on first use and never replaced, so what was
// protected stays recoverable.
class DataProtection {
public:
    // The user's key file: $XDG_CONFIG_HOME/dravik/protect.key (~/.config/dravik/protect.key).
    static QString defaultKeyFile();

    explicit DataProtection(QString keyFile = defaultKeyFile());

    // Nonce followed by the sealed bytes; nullopt when the key can't be had.
    std::optional<QByteArray> protect(const QByteArray& plain) const;
    // The plain bytes; nullopt for a wrong key, damaged bytes or no key file.
    std::optional<QByteArray> unprotect(const QByteArray& sealed) const;

    const QString& keyFile() const { return m_keyFile; }

private:
    // The key, created when create is set and there is none yet. A key file that is not the
    // user's own, has the wrong size, or that others may read or write is not used.
    std::optional<QByteArray> key(bool create) const;

    QString m_keyFile;
};

} // namespace dravik
