#pragma once

#include <string>

namespace Platform {

/// This installation's key: 32 random bytes as base64url, kept in a file only its user may read, and made on the first
/// run. It proves the device to the backend, so it is never logged. Another data folder is another device.
std::string ReadOrMakeDeviceKey(const std::string& path);

/// 32 random bytes from the system as base64url, 43 letters.
std::string MakeSecretKey();
/// Whether the text has the shape of `MakeSecretKey`'s.
bool IsSecretKey(const std::string& text);
/// Writes the whole file anew, readable by its user alone, and on the disk before it replaces the old one.
void WriteSecretFile(const std::string& path, const std::string& text);

}  // namespace Platform
