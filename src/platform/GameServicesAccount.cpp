/*
 * Keeps a secret and a display name in a small JSON file under the user's configuration folder.
 * Reading checks both values strictly, and a file that fails any check counts as absent. Only when
 * there is no usable file, or its name is the login name, is a new one written; otherwise the file
 * is left untouched.
 */
#include "platform/GameServicesAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/storage/JsonValue.h"
#include "platform/DeviceKey.h"

namespace Platform {

namespace {

constexpr std::size_t kMaxNameBytes = 64;

/// A name that tells nothing of the person: as the game names a player who has chosen none.
std::string GeneratedName() {
    std::random_device device;
    return "Player#" + std::to_string(std::uniform_int_distribution<int>(10000, 99999)(device));
}

/// The desktop's login name, which earlier files took as the account's name without the player choosing it.
std::string LoginName() {
    // The user database comes before USER, which the environment may lack or change.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    // An empty result matches no stored name, because IsName refuses empty ones.
    return "";
}

bool IsName(const std::string& name) {
    // The limit counts bytes, not letters: 64 bytes hold 64 ASCII letters but only 32 of two bytes
    // each.
    if (name.empty() || name.size() > kMaxNameBytes || !Engine::IsValidUtf8(name))
        return false;
    for (const char c : name) {
        // Without the cast, the bytes of non-ASCII letters would be negative where char is signed,
        // and would pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// A file that cannot be opened gives nothing silently, as on a first run; one that opens but fails
// to parse or to pass the checks is also logged.
std::optional<GameServicesKey> Read(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    try {
        const Engine::JsonValue value = Engine::JsonValue::Parse(text.str());
        const Engine::JsonValue* secret = value.IsObject() ? value.Find("secret") : nullptr;
        const Engine::JsonValue* name = value.IsObject() ? value.Find("displayName") : nullptr;
        if (secret && name && secret->IsText() && name->IsText() && IsSecretKey(secret->AsText()) &&
            IsName(name->AsText())) {
            return GameServicesKey{.secret = secret->AsText(), .displayName = name->AsText()};
        }
    } catch (const Engine::JsonError&) {
    }
    Engine::Log::Warning("The game-services account file does not read; a new account is made");
    return std::nullopt;
}

}  // namespace

std::string DefaultGameServicesAccountPath() {
    std::filesystem::path config;
    // An XDG_CONFIG_HOME or HOME that is set but empty counts as unset, and the next source is
    // tried.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        config = std::filesystem::path(home) / ".config";
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        config = std::filesystem::path(entry->pw_dir) / ".config";
    }
    return (config / "ulvaro" / "game-services.json").string();
}

GameServicesKey ReadOrMakeGameServicesAccount(const std::string& path) {
    std::optional<GameServicesKey> read = Read(path);
    // Other players see this name: a login name that the game once put there itself gives way to a generated one.
    if (read && read->displayName != LoginName())
        return *read;
    // A secret that was read is carried over, so a change of name does not change the account.
    GameServicesKey key{.secret = read ? read->secret : MakeSecretKey(), .displayName = GeneratedName()};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, and then there is no folder to make.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
    const Engine::JsonValue file =
        Engine::JsonValue::MakeObject({{"secret", key.secret}, {"displayName", key.displayName}});
    WriteSecretFile(path, file.Dump() + "\n");
    return key;
}

}  // namespace Platform
