/*
 * Turns bytes into base64 text through one shared encoder, with the alphabet and the padding
 * chosen by the two public functions.
 */
#include "engine/storage/Base64.h"

namespace Engine {

namespace {

constexpr char kUrlLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Six bits to a letter; with `pad`, '=' fills the last group of four.
std::string Encode(std::span<const unsigned char> bytes, const char* letters, bool pad) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    // Only the low bits that held counts are still to be written; older ones may shift out at the
    // top.
    unsigned bits = 0;
    int held = 0;
    for (const unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += letters[(bits >> held) & 0x3F];
        }
    }
    // One or two bytes past a group of three leave 2 or 4 bits, filled up with zeros: 0x4D gives
    // TQ, or TQ== padded.
    if (held > 0)
        text += letters[(bits << (6 - held)) & 0x3F];
    while (pad && text.size() % 4 != 0)
        text += '=';
    return text;
}

}  // namespace

std::string EncodeBase64Url(std::span<const unsigned char> bytes) {
    return Encode(bytes, kUrlLetters, false);
}

std::string EncodeBase64(std::string_view bytes) {
    return Encode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, kLetters, true);
}

}  // namespace Engine
