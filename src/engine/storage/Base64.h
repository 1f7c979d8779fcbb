#pragma once

#include <span>
#include <string>

namespace Engine {

/// Bytes as base64url without padding: the letters of a key or token that may stand in a URL, a header or a file name.
std::string EncodeBase64Url(std::span<const unsigned char> bytes);

}  // namespace Engine
