#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Engine {

/// Bytes as base64url without padding: the letters of a key or token that may stand in a URL, a header or a file name.
std::string EncodeBase64Url(std::span<const unsigned char> bytes);
/// Bytes as base64 with padding, the form that carries a picture or a saved game inside a JSON message.
std::string EncodeBase64(std::string_view bytes);

}  // namespace Engine
