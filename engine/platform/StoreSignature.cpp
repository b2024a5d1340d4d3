/*
 * Makes Ed25519 key pairs, signs messages and checks signatures through OpenSSL's EVP interface,
 * with Base64 text on the outside and raw bytes inside. Keys given as text are decoded and checked
 * for length before OpenSSL builds a key object from them. The OpenSSL objects sit in unique_ptrs
 * with matching free functions, so early returns release them. Failures come back as an empty
 * optional, an empty string or false, without a reason. The functions share no state and can be
 * called in any order.
 */
#include "engine/platform/StoreSignature.h"

#include "engine/io/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace engine {
namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The size is checked after decoding because well-formed Base64 can still hold the wrong number of
// bytes: a 64-byte signature passed where a 32-byte key belongs gives nullopt.
std::optional<Bytes> DecodeExact(std::string_view text, size_t size) {
    std::optional<Bytes> raw = Base64::Decode(text);
    if (!raw || raw->size() != size) {
        return std::nullopt;
    }
    return raw;
}

Pkey PrivateKey(std::string_view text) {
    std::optional<Bytes> raw = DecodeExact(text, kKeyBytes);
    if (!raw) {
        return nullptr;
    }
    return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size()));
}

Pkey PublicKey(std::string_view text) {
    std::optional<Bytes> raw = DecodeExact(text, kKeyBytes);
    if (!raw) {
        return nullptr;
    }
    return Pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw->data(), raw->size()));
}

std::string RawPublic(EVP_PKEY* key) {
    std::array<unsigned char, kKeyBytes> raw{};
    // OpenSSL reads this as the buffer's capacity and overwrites it with the number of bytes
    // written.
    size_t len = raw.size();
    if (EVP_PKEY_get_raw_public_key(key, raw.data(), &len) != 1 || len != raw.size()) {
        return {};
    }
    return Base64::Encode(ByteView(raw.data(), len));
}

}  // namespace

std::optional<StoreSignature::KeyPair> StoreSignature::Generate() {
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* made = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &made) != 1) {
        return std::nullopt;
    }
    // Takes ownership straight away, so the returns below free the key.
    Pkey key(made);
    std::array<unsigned char, kKeyBytes> raw{};
    size_t len = raw.size();
    if (EVP_PKEY_get_raw_private_key(key.get(), raw.data(), &len) != 1 || len != raw.size()) {
        return std::nullopt;
    }
    KeyPair pair{Base64::Encode(ByteView(raw.data(), len)), RawPublic(key.get())};
    // RawPublic reports failure as an empty string; this keeps a half-filled pair from reaching
    // the caller.
    if (pair.publicKey.empty()) {
        return std::nullopt;
    }
    return pair;
}

std::string StoreSignature::PublicKeyOf(std::string_view privateKey) {
    Pkey key = PrivateKey(privateKey);
    return key ? RawPublic(key.get()) : std::string();
}

std::string StoreSignature::Sign(std::string_view privateKey, std::string_view message) {
    Pkey key = PrivateKey(privateKey);
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // The digest argument is null because Ed25519 does its own hashing; naming a digest would make
    // the call fail.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return {};
    }
    std::array<unsigned char, kSignatureBytes> sig{};
    size_t len = sig.size();
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    if (EVP_DigestSign(ctx.get(), sig.data(), &len, data, message.size()) != 1) {
        return {};
    }
    return Base64::Encode(ByteView(sig.data(), len));
}

bool StoreSignature::Verify(std::string_view publicKey, std::string_view message,
                            std::string_view signature) {
    Pkey key = PublicKey(publicKey);
    std::optional<Bytes> sig = DecodeExact(signature, kSignatureBytes);
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !sig || !ctx ||
        EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    // Compared with 1 because OpenSSL can also return a negative value on error, which would turn
    // into true as a plain bool.
    return EVP_DigestVerify(ctx.get(), sig->data(), sig->size(), data, message.size()) == 1;
}

}  // namespace engine
