#pragma once

#include <string>
#include <string_view>

namespace Wire {

/// Bytes as base64 with padding, the form that carries a picture or a saved game inside a JSON message.
std::string EncodeBase64(std::string_view bytes);
/// Throws `Invalid` for the field where the text is not base64 with padding, or where it decodes to more than
/// `maxBytes`.
std::string DecodeBase64(std::string_view field, std::string_view text, std::size_t maxBytes);

}  // namespace Wire
