#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Ed25519 signatures of store receipts. The store signs the purchase text with
// its private key; the game checks it with the store's public key, which it is
// given as a setting and which is no secret. Keys and signatures travel as
// standard Base64 of their raw bytes.
class StoreSignature {
public:
    struct KeyPair {
        std::string privateKey;
        std::string publicKey;
    };

    // A fresh pair from the system's secure source; none when that fails.
    static std::optional<KeyPair> Generate();
    // The public half of a private key; empty for a key that does not read.
    static std::string PublicKeyOf(std::string_view privateKey);
    // Empty when the key does not read.
    static std::string Sign(std::string_view privateKey, std::string_view message);
    // False for a bad key, a bad signature or one that does not match.
    static bool Verify(std::string_view publicKey, std::string_view message,
                       std::string_view signature);
};

}  // namespace engine
