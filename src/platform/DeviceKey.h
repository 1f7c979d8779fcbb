#pragma once

#include <string>

namespace Platform {

/// This installation's key: 32 random bytes as base64url, kept in a file only its user may read, and made on the first
/// run. It proves the device to the backend, so it is never logged. Another data folder is another device.
std::string ReadOrMakeDeviceKey(const std::string& path);

}  // namespace Platform
