/*
 * Verifies an Ed25519 signature with OpenSSL: the raw public key becomes an EVP_PKEY, a digest
 * context is set up for that key, and one EVP_DigestVerify call checks the signature over the
 * whole message. Both OpenSSL objects are held by unique_ptr with their free functions, so every
 * early return releases them.
 */
#include "platform/Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {
using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const unsigned char* bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char*>(view.data());
}
} // namespace

bool verifyEd25519(QByteArrayView publicKey, QByteArrayView signature, QByteArrayView message)
{
    // Sizes are checked before OpenSSL sees the bytes, so a 31-byte key or a 65-byte signature
    // returns false here.
    if (publicKey.size() != kEd25519PublicKeyBytes || signature.size() != kEd25519SignatureBytes)
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey),
                                              static_cast<size_t>(publicKey.size())),
                  &EVP_PKEY_free);
    const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context)
        return false;
    // Ed25519 signs the message itself, so no digest is named and the check is one call.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), bytesOf(signature), static_cast<size_t>(signature.size()), bytesOf(message),
                            static_cast<size_t>(message.size())) == 1;
}

} // namespace platform
