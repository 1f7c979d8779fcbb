#include "engine/storage/Base64.h"

namespace Engine {

std::string EncodeBase64Url(std::span<const unsigned char> bytes) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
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

}  // namespace Engine
