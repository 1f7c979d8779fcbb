#pragma once

#include <string>

namespace Platform {

/// The person's game-services account on this machine: one for all their installations, as a phone has one platform
/// account for all its apps. The secret proves the account to the server and is never logged.
struct GameServicesKey {
    std::string secret;
    std::string displayName;
};

/// ~/.config/ulvaro/game-services.json, after $XDG_CONFIG_HOME where it is set.
std::string DefaultGameServicesAccountPath();

/// Reads the key file, or makes it (readable by its user alone) with a new secret and a generated display name such as
/// "Player#48213", which the player may change in the file; other players see it. A file whose name is the desktop's
/// login name keeps its secret and gets a generated name. A file that does not read is replaced. Throws where none can
/// be kept.
GameServicesKey ReadOrMakeGameServicesAccount(const std::string& path);

}  // namespace Platform
