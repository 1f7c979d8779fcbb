#include "server/Secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace Server::Secrets {

namespace {

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("No random bytes to be had");
    return bytes;
}

std::string Hex(const unsigned char* bytes, std::size_t count, const char* digits) {
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

}  // namespace

std::string MakeToken(std::size_t count) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::vector<unsigned char> bytes = RandomBytes(count);
    std::string text;
    unsigned bits = 0;
    int held = 0;
    for (const unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kLetters[(bits >> held) & 0x3F];
        }
    }
    if (held > 0)
        text += kLetters[(bits << (6 - held)) & 0x3F];
    return text;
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
    return Hex(digest.data(), length, "0123456789abcdef");
}

}  // namespace Server::Secrets
