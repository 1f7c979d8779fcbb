#pragma once

#include <string>
#include <string_view>

/// Random secrets and their hashes. A secret is made here, handed out once, and kept only as its hash.
namespace Server::Secrets {

/// `count` random bytes from the system's generator, as base64url without padding.
std::string MakeToken(std::size_t count = 32);
/// Upper-case hexadecimal of `count` random bytes.
std::string MakeHexId(std::size_t count);
/// SHA-256 of the text, as lower-case hexadecimal.
std::string Hash(std::string_view text);

}  // namespace Server::Secrets
