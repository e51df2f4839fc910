// Ed25519 signing for the local picture server (OpenSSL): it signs the sample collections extractor
// with a demonstration key, and tests make key pairs of their own with it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_pkey_st;

namespace picture_server {

class SigningKey {
public:
    // A fresh key pair from OpenSSL's generator; throws std::runtime_error when it fails.
    static SigningKey generate();
    // The key pair whose private half is the 32-byte `seed`; nullopt for another length.
    static std::optional<SigningKey> fromSeed(std::string_view seed);

    // The public half: 32 raw bytes.
    std::string publicKey() const;
    // The 64-byte signature of the whole of `message`; throws std::runtime_error when signing fails.
    std::string sign(std::string_view message) const;

private:
    explicit SigningKey(evp_pkey_st* key);
    std::shared_ptr<evp_pkey_st> key_;
};

// The standard base64 of `bytes`, with padding and without line breaks.
std::string toBase64(std::string_view bytes);

// The demonstration key the sample site signs its extractor with. Its private half is in these
// sources, so no installation may trust it: only `make run` hands its public half to the slide show.
const SigningKey& demoExtractorKey();

} // namespace picture_server
