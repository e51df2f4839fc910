/*
 * Wraps an OpenSSL Ed25519 key whose EVP_PKEY is freed by the unique_ptr's deleter. generate() and
 * fromSeed() create keys, publicKey() and sign() return raw bytes, and toBase64 turns bytes into
 * text. demoExtractorKey() builds one process-wide key from the fixed seed on first use.
 */
#include "SigningKey.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace picture_server {
namespace {

// An Ed25519 public key is also 32 bytes, so publicKey() sizes its buffer with this constant.
constexpr size_t kSeedBytes = 32;
constexpr size_t kSignatureBytes = 64;

// The demonstration key's private half: the first key of RFC 8032's test vectors, published on
// purpose, so that nobody mistakes it for a secret.
constexpr unsigned char kDemoSeed[kSeedBytes] = {0x9d, 0x61, 0xb1, 0x9d, 0xef, 0xfd, 0x5a, 0x60, 0xba, 0x84, 0x4a,
                                                 0xf4, 0x92, 0xec, 0x2c, 0xc4, 0x44, 0x49, 0xc5, 0x69, 0x7b, 0x32,
                                                 0x69, 0x19, 0x70, 0x3b, 0xac, 0x03, 0x1c, 0xae, 0x7f, 0x60};

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

SigningKey::SigningKey(evp_pkey_st* key) : key_(key, &EVP_PKEY_free)
{
    // A null pointer from a failed OpenSSL call becomes an exception, so every SigningKey object
    // holds a key.
    if (!key_)
        throw std::runtime_error("no Ed25519 key");
}

SigningKey SigningKey::generate()
{
    return SigningKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
}

std::optional<SigningKey> SigningKey::fromSeed(std::string_view seed)
{
    // A wrong length gives nullopt, but a right-length seed that OpenSSL rejects throws from the
    // constructor.
    if (seed.size() != kSeedBytes)
        return std::nullopt;
    return SigningKey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytesOf(seed), seed.size()));
}

std::string SigningKey::publicKey() const
{
    std::string raw(kSeedBytes, '\0');
    size_t size = raw.size();
    if (EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 ||
        size != raw.size())
        throw std::runtime_error("cannot read the public key");
    return raw;
}

std::string SigningKey::sign(std::string_view message) const
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(kSignatureBytes, '\0');
    size_t size = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytesOf(message),
                       message.size()) != 1 ||
        size != signature.size())
        throw std::runtime_error("Ed25519 signing failed");
    return signature;
}

std::string toBase64(std::string_view bytes)
{
    // Four characters per three bytes, rounded up, plus one for the NUL that EVP_EncodeBlock
    // writes and the resize drops; for example, 32 bytes take 44 + 1.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytesOf(bytes), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

const SigningKey& demoExtractorKey()
{
    // The seed always has kSeedBytes bytes, so fromSeed returns a key to dereference; the key is
    // built once, on first call.
    static const SigningKey key =
        *SigningKey::fromSeed(std::string_view(reinterpret_cast<const char*>(kDemoSeed), kSeedBytes));
    return key;
}

} // namespace picture_server
