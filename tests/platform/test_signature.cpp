// Ed25519 signature checks of downloaded code: only the exact bytes signed by the given key pass.
#include "picture-server/SigningKey.h"
#include "platform/Signature.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace platform;
using picture_server::SigningKey;

namespace {
// The explicit length keeps zero bytes inside keys and signatures, which a constructor taking only
// a char pointer would stop at.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

TEST(Signature, OnlyTheSignedBytesUnderTheSigningKeyVerify)
{
    // Fresh key pairs on each run, so the results do not depend on any fixed key.
    const SigningKey signer = SigningKey::generate();
    const SigningKey other = SigningKey::generate();
    const QByteArray message("#!/bin/sh\necho extract\n");
    const QByteArray key = bytes(signer.publicKey());
    const QByteArray signature = bytes(signer.sign(message.toStdString()));
    QByteArray flipped = signature;
    // Flips the lowest bit of one byte in the middle of the signature.
    flipped[10] = static_cast<char>(flipped[10] ^ 0x01);
    // Ed25519 keys are 32 bytes and signatures 64, so one byte fewer or more must fail, as must
    // any change to the message, key or signature.
    const struct {
        const char* name;
        QByteArray key, signature, message;
        bool valid;
    } cases[] = {
        {"right key, bytes and signature", key, signature, message, true},
        {"other bytes", key, signature, message + ' ', false},
        {"one byte changed", key, signature, QByteArray(message).replace("echo", "ecHo"), false},
        {"signed by another key", key, bytes(other.sign(message.toStdString())), message, false},
        {"checked against another key", bytes(other.publicKey()), signature, message, false},
        {"signature with a bit changed", key, flipped, message, false},
        {"short signature", key, signature.left(63), message, false},
        {"long signature", key, signature + '\0', message, false},
        {"no signature", key, {}, message, false},
        {"short key", key.left(31), signature, message, false},
        {"no key", {}, signature, message, false},
        {"all-zero key", QByteArray(32, '\0'), signature, message, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verifyEd25519(c.key, c.signature, c.message), c.valid) << c.name;
}

// An empty message and one of 8 MiB plus 3 bytes must both verify under their own signature.
TEST(Signature, EmptyAndLargeMessages)
{
    const SigningKey signer = SigningKey::generate();
    const QByteArray key = bytes(signer.publicKey());
    const QByteArray large(8 * 1024 * 1024 + 3, 'x');
    for (const QByteArray& message : {QByteArray(), large})
        EXPECT_TRUE(verifyEd25519(key, bytes(signer.sign(message.toStdString())), message)) << message.size();
}
