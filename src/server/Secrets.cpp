/*
 * Draws random bytes from OpenSSL and writes them as tokens or hexadecimal ids, and hashes text
 * with SHA-256. Failures of the generator or the digest are thrown, so no caller receives a weak
 * or empty result in their place.
 */
#include "server/Secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "engine/storage/Base64.h"

namespace Server::Secrets {

namespace {

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // Without this check a failed draw could pass on the zeros that the vector starts with.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("No random bytes to be had");
    return bytes;
}

std::string Hex(const unsigned char* bytes, std::size_t count, const char* digits) {
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half comes first: 0xAF gives digit 10, then digit 15.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

}  // namespace

std::string MakeToken(std::size_t count) {
    return Engine::EncodeBase64Url(RandomBytes(count));
}

std::string MakeHexId(std::size_t count) {
    const std::vector<unsigned char> bytes = RandomBytes(count);
    return Hex(bytes.data(), bytes.size(), "0123456789ABCDEF");
}

std::string Hash(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("Could not hash");
    }
    // Only the length that was written is used, 32 bytes or 64 digits, as the buffer has room for
    // longer digests.
    return Hex(digest.data(), length, "0123456789abcdef");
}

}  // namespace Server::Secrets
