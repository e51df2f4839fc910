#pragma once
// Checks that downloaded code comes from the key the user trusts: Ed25519 signatures, verified by
// OpenSSL.
#include <QByteArrayView>

namespace platform {

constexpr qsizetype kEd25519PublicKeyBytes = 32;
constexpr qsizetype kEd25519SignatureBytes = 64;

/// True when `signature` (64 bytes) is a valid Ed25519 signature of the whole of `message` by the
/// public key `publicKey` (32 raw bytes). A key or signature of another size, a key OpenSSL refuses
/// or any failure of the check gives false.
bool verifyEd25519(QByteArrayView publicKey, QByteArrayView signature, QByteArrayView message);

} // namespace platform
