#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

/// Makes a file that must not exist yet, writes the bytes and flushes them to the disk before it closes. False when the
/// name is taken; throws when the writing fails, and then leaves no file behind.
bool WriteNewFileSynced(const std::filesystem::path& file, std::string_view bytes);

/// Flushes a folder's entries, so that a name linked or removed in it lasts through a power cut. Throws on failure.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace Engine
